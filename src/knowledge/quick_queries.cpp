/*
 * Reads the compiled-in JSON once into a document record, then answers from that shared, constant
 * record. Chips, explanation boxes and the forbidden-phrase check all go through
 * quickQueryDocument(), so the first caller triggers the load. Parsing is kept apart from loading,
 * so quickQueriesFromDocument can also be given another document.
 */
#include "knowledge/quick_queries.h"

#include <cmath>

#include "core/embedded.h"
#include "core/text/fold.h"
#include "core/text/text_util.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(QuickQueryEntry)
OMBRIVEL_RECORD_DEFINE(QuickQueryDocument)

namespace {

std::vector<QuickQueryEntry> entriesOf(const Json& document, const char* key) {
  std::vector<QuickQueryEntry> out;
  for (const Json& e : jsonList(document, key)) {
    // Non-object elements are dropped, so positions in the result can differ from those in the
    // JSON list.
    if (!e.is_object()) continue;
    QuickQueryEntry entry;
    entry.id = jsonText(e, "id");
    entry.label = jsonText(e, "label");
    entry.query = jsonText(e, "query");
    entry.explanation = jsonText(e, "explanation");
    // lround sends halves away from zero: 14.6 gives 15 and 2.5 gives 3.
    for (const Json& n : jsonList(e, "expected_packs"))
      if (n.is_number()) entry.expectedPacks.push_back(static_cast<int>(std::lround(n.get<double>())));
    out.push_back(std::move(entry));
  }
  return out;
}

// Compares bytes, so case and accents count; with duplicate queries the first wins. The pointer
// refers into `entries` and is valid only while that vector lives unchanged.
const QuickQueryEntry* findEntry(const std::vector<QuickQueryEntry>& entries, const std::string& query) {
  for (const QuickQueryEntry& e : entries)
    if (e.query == query) return &e;
  return nullptr;
}

}  // namespace

QuickQueryDocument quickQueriesFromDocument(const Json& document) {
  QuickQueryDocument d;
  d.schema = jsonText(document, "schema");
  d.version = jsonText(document, "version");
  d.warning = jsonText(document, "warning");
  for (const Json& p : jsonList(document, "forbidden_phrases"))
    if (p.is_string()) d.forbiddenPhrases.push_back(p.get<std::string>());
  d.quickQueries = entriesOf(document, "quick_queries");
  d.situationModes = entriesOf(document, "situation_modes");
  return d;
}

const QuickQueryDocument& quickQueryDocument() {
  static const QuickQueryDocument document = [] {
    auto text = readEmbeddedData("/knowledge/quick_queries.json");
    if (!text) return QuickQueryDocument{};
    // With exceptions turned off, malformed text gives a discarded Json value here instead of
    // throwing during the static's initialisation.
    return quickQueriesFromDocument(Json::parse(*text, nullptr, false));
  }();
  return document;
}

std::vector<RightsChip> rightsChips() {
  const QuickQueryDocument& d = quickQueryDocument();
  std::vector<RightsChip> chips;
  for (const auto& e : d.quickQueries) chips.push_back({e.label, e.query, false});
  for (const auto& e : d.situationModes) chips.push_back({e.label, e.query, true});
  return chips;
}

std::optional<ExplanationBox> explanationForQuery(const std::string& rightsQuery) {
  const QuickQueryDocument& d = quickQueryDocument();
  const std::string query = trimJs(rightsQuery);
  // An empty search is never an entry, even if a damaged document held an empty query.
  if (query.empty()) return std::nullopt;
  const QuickQueryEntry* e = findEntry(d.quickQueries, query);
  if (!e) e = findEntry(d.situationModes, query);
  if (!e) return std::nullopt;
  return ExplanationBox{e->label, e->explanation, d.warning};
}

std::vector<std::string> forbiddenPhrasesIn(const std::string& text) {
  std::vector<std::string> found;
  // The text is folded once, before the loop; the phrases returned keep the document's own
  // spelling and order.
  const std::string folded = foldText(text);
  for (const std::string& phrase : quickQueryDocument().forbiddenPhrases)
    if (mentionsAny(folded, {phrase}, foldText)) found.push_back(phrase);
  return found;
}

}  // namespace ombrivel
