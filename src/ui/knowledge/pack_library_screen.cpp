// "Référentiel droits & aides": search field, ready-made queries and results on the
// left, the pack in detail on the right. Pack texts go through packDisplayText (the
// stored forms stay what the search matches on) and are always escaped.
#include "ui/knowledge/pack_library_screen.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/text/text_util.h"
#include "knowledge/pack_display.h"
#include "knowledge/quick_queries.h"

namespace ombrivel {
namespace {

// Serves twice: as the most results asked of the search, and as the number of packs listed when
// there are none.
constexpr int kResultLimit = 8;
constexpr std::size_t kWhyTermsShown = 5;
constexpr std::size_t kButtonTermsShown = 2;
constexpr std::size_t kGuardrailsShown = 4;

// Returns a pointer into the given vector, or null when the number is absent. The pointer holds
// only while that vector is neither changed nor destroyed.
const PackView* findIn(const std::vector<PackView>& views, int pack) {
  for (const PackView& v : views)
    if (v.pack == pack) return &v;
  return nullptr;
}

// What one drawing shows, decided before any markup is written.
struct RightsModel {
  std::string query;  // rightsQuery trimmed
  // detailResult points into this vector, so it must not grow or be replaced once that pointer is
  // set.
  std::vector<PackSearchResult> results;
  // Borrowed from the library's views, which must outlive the model.
  std::vector<const PackView*> listed;
  const PackView* detail = nullptr;
  // Null when the pack on display was not found by the current query, for instance while browsing
  // without one. Copying the model would leave this pointing into the original's results.
  const PackSearchResult* detailResult = nullptr;
  std::optional<ExplanationBox> box;

  const PackSearchResult* resultOf(int pack) const {
    for (const PackSearchResult& r : results)
      if (r.pack == pack) return &r;
    return nullptr;
  }
};

// Settles the list first, then the detail, which prefers the selected pack and falls back to the
// first listed one. If the search gives packs 4 and 9 and pack 12 is selected, 12 is shown
// although it is not in the list; if the library has no pack 12, 4 is shown. The detail is null
// only when the library has no views.
RightsModel buildModel(const AppState& s, const PackLibrary& lib) {
  RightsModel m;
  m.query = trimJs(s.rightsQuery);
  // Blank text is not searched, so the results stay empty and the fallback list below takes over.
  if (!m.query.empty()) m.results = lib.index.search(m.query, kResultLimit);
  // Keeps the order of the search. A result whose number has no view is dropped, since there would
  // be nothing to draw for it.
  for (const PackSearchResult& r : m.results)
    if (const PackView* v = findIn(lib.views, r.pack)) m.listed.push_back(v);
  // No query, or nothing found: the first packs of the base keep the screen useful.
  if (m.listed.empty()) {
    // A library of 3 packs lists 3, and one of 20 lists 8.
    std::size_t n = std::min<std::size_t>(kResultLimit, lib.views.size());
    for (std::size_t i = 0; i < n; ++i) m.listed.push_back(&lib.views[i]);
  }
  if (s.selectedPack) m.detail = findIn(lib.views, *s.selectedPack);
  if (!m.detail && !m.listed.empty()) m.detail = m.listed.front();
  if (!m.detail && !lib.views.empty()) m.detail = &lib.views.front();
  // Must come after the results are filled and the detail is settled, since it links the two.
  if (m.detail) m.detailResult = m.resultOf(m.detail->pack);
  m.box = explanationForQuery(s.rightsQuery);
  return m;
}

// The separator goes before each item but the first, so none trails at the end: items a, b, c with
// a count of 2 and " · " give "a · b". A count above the size takes them all.
std::string joinFirst(const std::vector<std::string>& items, std::size_t count, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < count; ++i) {
    if (i) out += sep;
    out += packDisplayText(items[i]);
  }
  return out;
}

std::string packLabel(const PackView& v) { return "Pack " + std::to_string(v.pack) + " - " + packDisplayText(v.title); }

// An empty list writes nothing at all rather than an empty ul. The default limit means no cut.
void textList(Html& h, const std::vector<std::string>& items, std::size_t limit = SIZE_MAX) {
  if (items.empty()) return;
  h.open("ul", {{"class", "check-list"}});
  for (std::size_t i = 0; i < items.size() && i < limit; ++i) h.el("li", packDisplayText(items[i]));
  h.close("ul");
}

// Called once per group over the same chip table; the situation flag picks the chips as well as
// their class.
void drawChips(Html& h, const char* heading, const char* groupLabel, bool situation) {
  h.el("h3", heading, {{"class", "chips-heading"}});
  h.open("div", {{"class", "chips"}, {"role", "group"}, {"aria-label", groupLabel}});
  for (const RightsChip& chip : rightsChips()) {
    if (chip.situation != situation) continue;
    // The action receives data-arg-query as its "query" argument, so the text searched can differ
    // from the label shown.
    h.el("button", chip.label,
         {{"type", "button"},
          {"class", situation ? "chip situation-chip" : "chip"},
          {"data-rights-query", chip.query},
          {"data-action", "chooseRightsQuery"},
          {"data-arg-query", chip.query}});
  }
  h.close("div");
}

// Draws from the settled model, except for the search field, which needs the raw query from the
// state.
Html drawSearchColumn(const AppState& s, const RightsModel& m) {
  Html h;
  h.open("section", {{"class", "panel rights-search"}, {"aria-labelledby", "rights-heading"}});
  h.el("p", "Référentiel droits & aides", {{"class", "eyebrow"}});
  h.el("h2", "Bibliothèque experte locale", {{"id", "rights-heading"}});
  h.el("p",
       "Recherche locale dans les packs Ombrivel. Les résultats aident à préparer un dossier, sans garantir une aide "
       "ou une décision.");
  // Both wrappers are always drawn, so the box coming and going never moves the
  // field being typed in (a moved field would lose its focus and caret).
  h.open("div", {{"id", "rights-explanation"}, {"aria-live", "polite"}});
  if (m.box) {
    h.open("div", {{"class", "explanation-box notice"}});
    h.el("h3", m.box->label);
    h.el("p", m.box->explanation);
    h.el("p", m.box->warning, {{"class", "note"}});
    h.close("div");
  }
  h.close("div");
  h.open("div", {{"id", "rights-field"}});
  h.el("label", "Recherche", {{"for", "rights-search"}});
  // The value is the text as typed, not the trimmed query. Each keystroke redraws the screen, so
  // the trimmed form would swallow the space typed between two words.
  h.open("input", {{"id", "rights-search"},
                   {"type", "search"},
                   {"class", "field"},
                   {"value", s.rightsQuery},
                   {"placeholder", "AAH refusée, PCH véhicule, CMI stationnement..."},
                   {"autocomplete", "off"},
                   {"data-field", "rightsQuery"},
                   {"data-on", "input"}});
  h.close("div");
  drawChips(h, "Recherches fréquentes", "Recherches rapides", false);
  drawChips(h, "Par situation", "Recherche par situation", true);

  h.open("ul", {{"class", "result-list"}, {"id", "rights-results"}, {"aria-label", "Packs"}});
  for (const PackView* v : m.listed) {
    // No button is marked when the detail is a selected pack outside the current list.
    const bool active = m.detail && m.detail->pack == v->pack;
    const std::string number = std::to_string(v->pack);
    h.open("li");
    h.open("button", {{"type", "button"},
                      {"class", active ? "result active" : "result"},
                      {"aria-current", active ? "true" : "false"},
                      {"data-action", "selectRightsPack"},
                      {"data-arg-pack", number}});
    h.el("strong", "Pack " + number);
    h.el("span", packDisplayText(v->title), {{"class", "result-title"}});
    // Packs listed as a fallback have no search result, so they show no matched terms.
    const PackSearchResult* r = m.query.empty() ? nullptr : m.resultOf(v->pack);
    if (r && !r->matchedTerms.empty())
      h.el("span", joinFirst(r->matchedTerms, kButtonTermsShown, " · "), {{"class", "result-terms"}});
    h.close("button");
    h.close("li");
  }
  h.close("ul");
  h.close("section");
  return h;
}

// A null emptyText leaves the heading alone above an empty block, since textList writes nothing
// for an empty list; otherwise the text explains the gap.
void drawBlock(Html& h, const char* heading, const std::vector<std::string>& lines, const char* emptyText) {
  h.open("div", {{"class", "pack-block"}});
  h.el("h3", heading);
  if (lines.empty() && emptyText)
    h.el("p", emptyText, {{"class", "empty"}});
  else
    textList(h, lines);
  h.close("div");
}

// Needs a non-null detail, which drawRightsScreen tests before calling. The library is passed as
// well because related packs are looked up by number.
Html drawPackDetail(const RightsModel& m, const PackLibrary& lib) {
  Html h;
  const PackView& p = *m.detail;
  const std::string number = std::to_string(p.pack);
  h.open("section", {{"class", "panel pack-detail"}, {"id", "rights-detail"}, {"aria-labelledby", "pack-title"}});
  h.el("p", "Pack " + number + " - " + packDisplayText(p.category), {{"class", "eyebrow"}});
  h.el("h2", packDisplayText(p.title), {{"id", "pack-title"}});
  h.el("p", packDisplayText(p.purpose));
  // Appears only for a pack the current query found with matched terms. It shows up to five of
  // them, against two on the result button.
  if (m.detailResult && !m.detailResult->matchedTerms.empty()) {
    h.open("div", {{"class", "why-box notice"}});
    h.el("h3", "Pourquoi ce pack ressort");
    textList(h, m.detailResult->matchedTerms, kWhyTermsShown);
    h.close("div");
  }
  h.open("div", {{"class", "actions"}});
  h.el("button", "Ajouter à mon dossier",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "addPackAsMarker"}, {"data-arg-pack", number}});
  h.el("button", "Pièces à préparer",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "showPackList"}, {"data-arg-pack", number},
        {"data-arg-kind", "docs"}});
  h.el("button", "Erreurs à éviter",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "showPackList"}, {"data-arg-pack", number},
        {"data-arg-kind", "errors"}});
  h.close("div");

  // Recommended packs missing from the library are skipped: with 5 and 40 recommended and only 5
  // held, one line remains. If none is held, the block shows its empty text.
  std::vector<std::string> next;
  for (int n : p.recommendedNext)
    if (const PackView* v = findIn(lib.views, n)) next.push_back(packLabel(*v));

  h.open("div", {{"class", "grid two pack-blocks"}});
  drawBlock(h, "Pièces à préparer", p.documentsRequired, nullptr);
  drawBlock(h, "Erreurs à éviter", p.commonErrors, nullptr);
  drawBlock(h, "Prérequis", p.prerequisites, nullptr);
  drawBlock(h, "À voir ensuite", next, "Aucun pack suivant dans le noyau actuel.");
  drawBlock(h, "Dimensions à documenter", p.scoringDimensions, "Aucune dimension spécifique dans ce pack.");
  h.open("div", {{"class", "pack-block"}});
  h.el("h3", "Relations métier");
  // Written out by hand because each line mixes a bold label with plain text, which textList
  // cannot do.
  if (p.relationMap.empty()) {
    h.el("p", "Aucune relation métier dans ce pack.", {{"class", "empty"}});
  } else {
    h.open("ul", {{"class", "check-list"}});
    for (const PackRelation& r : p.relationMap) {
      // Packs may point at packs the base does not hold yet; they are named as such.
      const PackView* target = findIn(lib.views, r.target);
      h.open("li");
      // Unlike the recommendations above, a missing target is kept: number 40 without a view reads
      // "Pack 40 - futur pack".
      h.el("strong", target ? packLabel(*target) : "Pack " + std::to_string(r.target) + " - futur pack");
      h.text(" : " + packRelationLabel(r.relation) + ". " + packDisplayText(r.reason));
      h.close("li");
    }
    h.close("ul");
  }
  h.close("div");
  h.close("div");

  h.open("div", {{"class", "guard-box panel caution"}});
  h.el("h3", "Garde-fous");
  // Shows the first four guardrails, so the order in the pack decides which ones are seen.
  textList(h, p.guardrails, kGuardrailsShown);
  h.close("div");
  h.close("section");
  return h;
}

// Drawn when the library is empty, as a search without results falls back to the first packs. It
// keeps the rights-detail id, so that element exists in both cases.
Html drawNoPack() {
  Html h;
  h.open("section", {{"class", "panel pack-detail"}, {"id", "rights-detail"}});
  h.el("h2", "Aucun pack trouvé");
  h.el("p", "Essayez avec AAH, PCH, CMI, CPAM, aidant, logement ou retraite.");
  h.close("section");
  return h;
}

}  // namespace

// Built at the first call and kept until the program ends, so the references and view pointers
// taken from it outlast any drawing. C++ makes this initialization happen once even when threads
// race for it.
const PackLibrary& compiledPackLibrary() {
  static const PackLibrary kLibrary{listPackViews(), packSearchIndex()};
  return kLibrary;
}

// Uses the built-in library; the overload below accepts another one and draws it in the same way.
Html drawRightsScreen(const View& v) { return drawRightsScreen(v, compiledPackLibrary()); }

Html drawRightsScreen(const View& v, const PackLibrary& library) {
  // One model feeds both columns, so the marked result and the detail always agree. It must stay
  // alive until both are drawn, because they follow its pointers.
  const RightsModel m = buildModel(v.state, library);
  Html h;
  h.open("div", {{"class", "grid rights-layout"}});
  // Both columns come back as finished markup whose texts were already written through el and
  // text, so they are inserted raw.
  h.raw(drawSearchColumn(v.state, m));
  h.raw(m.detail ? drawPackDetail(m, library) : drawNoPack());
  h.close("div");
  return h;
}

}  // namespace ombrivel
