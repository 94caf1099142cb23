// The rights screen's actions: typing a query, the ready-made query chips, choosing a
// result, showing a pack's lists, adding a pack to the dossier as a marker, and
// opening a pack from elsewhere (home quick action, page hook).
#include <charconv>
#include <optional>
#include <string>

#include "ui/shell/actions.h"
#include "core/clock.h"
#include "core/ids.h"
#include "knowledge/pack_display.h"
#include "knowledge/pack_marker.h"
#include "knowledge/packs.h"

namespace ombrivel {
namespace {

// The pack number carried by a button or the page hook, as text or as a number.
std::optional<int> packArgument(const Json& args) {
  auto it = args.find("pack");
  if (it == args.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<int>();
  if (!it->is_string()) return std::nullopt;
  const std::string text = it->get<std::string>();
  int value = 0;
  // from_chars accepts neither leading spaces nor a plus sign, and it reports overflow instead of
  // wrapping round.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12a" parses as 12 without an error but stops before the end, and empty
  // text fails on the error code. Either way the caller gets no number.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Dropping the selection lets the detail follow the new results; otherwise an earlier choice would
// stay on the right while the list changed.
void typeQuery(App& app, const Json& args) {
  app.state().rightsQuery = jsonText(args, "value");
  app.state().selectedPack.reset();
  app.render();
}

// Same effect as typing, but the text comes from the chip's "query" argument instead of the
// field's "value".
void chooseQuery(App& app, const Json& args) {
  app.state().rightsQuery = jsonText(args, "query");
  app.state().selectedPack.reset();
  app.render();
}

// The query is kept, so the result list stays as it was. A missing or unreadable number clears the
// selection, and the screen falls back to the first listed pack.
void selectPack(App& app, const Json& args) {
  app.state().selectedPack = packArgument(args);
  app.render();
}

void showPackList(App& app, const Json& args) {
  std::optional<int> number = packArgument(args);
  const PackView* pack = number ? findPackView(*number) : nullptr;
  if (!pack) return;
  // Any kind other than "errors", including a missing one, gives the documents to prepare.
  const bool errors = jsonText(args, "kind") == "errors";
  const std::string heading = errors ? "Erreurs à éviter" : "Pièces à préparer";
  // This line break and the one that starts each item leave a blank line under the heading.
  std::string message = heading + " - Pack " + std::to_string(pack->pack) + "\n";
  for (const std::string& line : errors ? pack->commonErrors : pack->documentsRequired)
    message += "\n- " + packDisplayText(line);
  app.ui().alert(message);
}

// Checks the vault, then the pack, before changing any document, so a refusal leaves the dossier
// as it was. Nothing looks for an earlier marker of the same pack: adding it twice pushes two
// documents, each built with a fresh identifier.
void addPackAsMarker(App& app, const Json& args) {
  AppState& s = app.state();
  if (!s.vault) {
    s.lockedSection = "vault";
    app.ui().alert("Ouvrez ou créez un coffre local avant d'ajouter ce pack au dossier.");
    app.render();
    return;
  }
  std::optional<int> number = packArgument(args);
  const PackView* pack = number ? findPackView(*number) : nullptr;
  if (!pack) {
    app.reportError("Ce pack n'existe pas dans le noyau actuel.");
    app.render();
    return;
  }
  PackMarker marker = buildPackMarker(*pack, randomUuid(), nowIso());
  // Only the document is moved out of the marker; its timeline and lastAction fields are still
  // read below.
  s.vault->documents.push_back(std::move(marker.document));
  documentsChanged(s);
  addTimelineEntry(*s.vault, marker.timelineLabel, marker.timelineLevel);
  s.lastAction = marker.lastAction;
  // Saving comes after the document, the timeline entry and the status line are in place, so one
  // save covers them all.
  app.saveVault();
  app.switchSection("dossier");
}

void openRightsPack(App& app, const Json& args) {
  app.state().rightsQuery.clear();
  // The query and the selection are set before the section changes, so the rights screen opens on
  // the requested pack.
  app.state().selectedPack = packArgument(args);
  app.switchSection("rights");
}

}  // namespace

// These keys must match what the screen writes: data-action for the buttons, and for the search
// field the event joined to data-field, as in "input:rightsQuery".
void registerRightsActions(ActionTable& t) {
  t["input:rightsQuery"] = typeQuery;
  t["chooseRightsQuery"] = chooseQuery;
  t["selectRightsPack"] = selectPack;
  t["showPackList"] = showPackList;
  t["addPackAsMarker"] = addPackAsMarker;
  t["openRightsPack"] = openRightsPack;
}

}  // namespace ombrivel
