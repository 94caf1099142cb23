#pragma once
// Ready-made queries of the rights screen: "Recherches fréquentes" (named after a
// right or a problem) and "Par situation" (first-person situations). A chip puts its
// query into the search; while the trimmed search text is exactly an entry's query,
// the screen explains the entry and repeats the warning that nothing is guaranteed.
// The document is compiled in (data/knowledge/quick_queries.json).
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"

namespace ombrivel {

struct QuickQueryEntry {
  std::string id;
  std::string label;        // chip text and heading of the explanation box
  std::string query;        // put into the search field, with accents
  std::string explanation;  // body of the explanation box
  std::vector<int> expectedPacks;  // what the entry was written for; the search ignores it
};
// The document's own snake_case keys.
inline auto jsonFields(const QuickQueryEntry*) {
  return std::make_tuple(jsonField("id", &QuickQueryEntry::id), jsonField("label", &QuickQueryEntry::label),
                         jsonField("query", &QuickQueryEntry::query),
                         jsonField("explanation", &QuickQueryEntry::explanation),
                         jsonField("expected_packs", &QuickQueryEntry::expectedPacks));
}
OMBRIVEL_RECORD_IO(QuickQueryEntry)

struct QuickQueryDocument {
  std::string schema;
  std::string version;
  std::string warning;
  std::vector<std::string> forbiddenPhrases;  // wordings no product text may use
  std::vector<QuickQueryEntry> quickQueries;    // 10, display order
  std::vector<QuickQueryEntry> situationModes;  // 7, display order
};
inline auto jsonFields(const QuickQueryDocument*) {
  return std::make_tuple(jsonField("schema", &QuickQueryDocument::schema),
                         jsonField("version", &QuickQueryDocument::version),
                         jsonField("warning", &QuickQueryDocument::warning),
                         jsonField("forbidden_phrases", &QuickQueryDocument::forbiddenPhrases),
                         jsonField("quick_queries", &QuickQueryDocument::quickQueries),
                         jsonField("situation_modes", &QuickQueryDocument::situationModes));
}
OMBRIVEL_RECORD_IO(QuickQueryDocument)

const QuickQueryDocument& quickQueryDocument();
// Hand-written rather than fromJson<QuickQueryDocument>: an expected pack number is
// rounded to the nearest whole number, not truncated.
QuickQueryDocument quickQueriesFromDocument(const Json& document);

// One chip of the rights screen; `situation` chips are styled apart and grouped under
// "Par situation".
struct RightsChip {
  std::string label;
  std::string query;  // the chip's data-rights-query
  bool situation = false;
};
// Quick queries first, then situation modes, each in display order.
std::vector<RightsChip> rightsChips();

struct ExplanationBox {
  std::string label;
  std::string explanation;
  std::string warning;
};

// The box for a search text: the entry whose query equals the trimmed text (quick
// queries looked up before situation modes), or nothing.
std::optional<ExplanationBox> explanationForQuery(const std::string& rightsQuery);

// The forbidden phrases that `text` uses, compared after foldText; empty when none.
std::vector<std::string> forbiddenPhrasesIn(const std::string& text);

}  // namespace ombrivel
