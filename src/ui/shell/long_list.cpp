#include "ui/shell/long_list.h"

#include <algorithm>
#include <limits>

#include "ui/shell/app.h"

namespace ombrivel {
namespace {

// The lists the page may ask to lengthen; any other name it sends is ignored.
constexpr const LongList* kLists[] = {&kAlertsList, &kDeepReadingList, &kMedicalPiecesList};

const LongList* findList(const std::string& id) {
  for (const LongList* list : kLists)
    if (id == list->id) return list;
  return nullptr;
}

std::size_t storedShown(const AppState& state, const LongList& list) {
  const auto at = state.listItemsShown.find(list.id);
  return at == state.listItemsShown.end() ? list.batch : at->second;
}

// The list grows by a batch, or to all its items; the first item it reveals takes the
// focus. A click queued behind "all" finds the list whole and leaves it so.
void lengthen(App& app, const Json& args, bool all) {
  const LongList* list = findList(jsonText(args, "list"));
  if (!list) return;
  constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
  const std::size_t before = storedShown(app.state(), *list);
  app.state().listItemsShown[list->id] = all || before > kAll - list->batch ? kAll : before + list->batch;
  app.render();
  const std::string anchor = listItemAnchor(*list, before);
  if (!anchor.empty()) app.addEffect(Json{{"type", "focus"}, {"target", anchor}});
}

}  // namespace

std::size_t listItemsShown(const AppState& state, const LongList& list, std::size_t total) {
  return std::min(total, storedShown(state, list));
}

std::string listItemAnchor(const LongList& list, std::size_t index) {
  if (index == 0 || index % list.batch != 0) return "";
  return std::string(list.id) + "-" + std::to_string(index);
}

Html drawListMore(const LongList& list, std::size_t shown, std::size_t total) {
  Html h;
  if (shown >= total) return h;
  const std::size_t next = std::min(list.batch, total - shown);
  const std::string e = list.feminine ? "e" : "";
  h.open("div", {{"class", "list-more"}});
  h.el("p", std::to_string(shown) + " " + list.items + " affiché" + e + "s sur " + std::to_string(total) + ".");
  // When the next batch is the rest, the button for all of them says it alone.
  if (next < total - shown)
    h.el("button", "Afficher les " + std::to_string(next) + " " + list.items + " suivant" + e + "s",
         {{"type", "button"}, {"class", "btn btn-small"}, {"data-action", "showMoreItems"}, {"data-arg-list", list.id}});
  h.el("button",
       std::string("Afficher ") + (list.feminine ? "toutes" : "tous") + " les " + list.items + " (" +
           std::to_string(total) + ")",
       {{"type", "button"}, {"class", "btn btn-small"}, {"data-action", "showAllItems"}, {"data-arg-list", list.id}});
  h.close("div");
  return h;
}

void registerLongListActions(ActionTable& t) {
  t["showMoreItems"] = [](App& app, const Json& a) { lengthen(app, a, false); };
  t["showAllItems"] = [](App& app, const Json& a) { lengthen(app, a, true); };
}

}  // namespace ombrivel
