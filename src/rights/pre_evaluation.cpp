#include "rights/pre_evaluation.h"

#include <algorithm>
#include <map>

#include "core/document_memo.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/folded_pieces.h"
#include "core/text/phrase_groups.h"
#include "core/text/text_util.h"
#include "rights/pre_evaluation_table.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(RightsPreEvaluation)

namespace {

constexpr std::size_t kMaxItems = 6;
constexpr std::size_t kIncompleteNeedsPoints = 3;
constexpr std::size_t kIncompleteBelowItems = 5;
constexpr std::size_t kPointsShown = 4;

// One document's part of the folded dossier text: labels, intents, notes, actions and
// the read text.
std::string preEvaluationPiece(const DossierDocument& d) {
  return joinFolded(foldText(d.name + " " + d.type + " " + d.organization + " " + joined(d.intents, " ") + " " +
                             joined(d.notes, " ") + " " + joined(d.suggestedActions, " ")),
                    *foldedOnce(d.ocrText.value_or(""), foldText));
}

// The longest folded signal word, in bytes: how far a word may reach into a document
// from its seam with the next.
std::size_t longestSignalWord() {
  static const std::size_t longest = [] {
    std::size_t n = 1;
    for (const auto& row : rightsSignalTable())
      for (const std::string& w : row.words) n = std::max(n, foldText(w).size());
    return n;
  }();
  return longest;
}

// Every row's words, folded, in one automaton: a document is read once for all rows.
// Words that fold to nothing say nothing and are left out (as mentionsAny does).
const PhraseGroups& signalWords() {
  static const PhraseGroups groups = [] {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : rightsSignalTable()) {
      std::vector<std::string> words;
      for (const std::string& w : row.words)
        if (std::string f = foldText(w); !f.empty()) words.push_back(std::move(f));
      rows.push_back(std::move(words));
    }
    return PhraseGroups(rows);
  }();
  return groups;
}

// Which signal rows a document mentions, and its edges for the seams; kept while the
// document is unchanged, so a new document is the only one read again.
struct DocumentSignals {
  std::vector<bool> rows;
  std::string edges;
};

DocumentSignals signalsOf(const DossierDocument& d) {
  const std::string piece = preEvaluationPiece(d);
  DocumentSignals out;
  out.rows = signalWords().find(piece);
  out.edges = pieceEdges(piece, longestSignalWord());
  return out;
}

// The signals of the whole dossier's folded text (documents joined by blanks).
std::map<RightsSignal, bool> dossierSignals(const Vault& vault) {
  DocumentMemo<DocumentSignals>& memo = keptPerDocument<DocumentSignals>(KeptPerDocument::rightsSignals);
  const auto perDocument = memo.of(vault.documents, signalsOf);
  const auto& table = rightsSignalTable();
  std::vector<bool> found(table.size(), false);
  std::vector<const std::string*> edges;
  for (const auto& d : perDocument) {
    for (std::size_t i = 0; i < table.size(); ++i) found[i] = found[i] || d->rows[i];
    edges.push_back(&d->edges);
  }
  const std::vector<bool> inSeams = signalWords().find(seamText(edges));
  std::map<RightsSignal, bool> has;
  for (std::size_t i = 0; i < table.size(); ++i) has[table[i].signal] = found[i] || inSeams[i];
  return has;
}

RightsPreEvaluation itemFrom(const RightsFamilyTexts& t, PreEvaluationLevel level) {
  return {t.label, t.family, level, t.why, t.visibleRule, t.documents, t.nextAction, ""};
}

// The declaration order of the levels is their rank, strongest first.
int levelRank(PreEvaluationLevel level) { return static_cast<int>(level); }

std::string verdictFor(PreEvaluationLevel level) {
  switch (level) {
    case PreEvaluationLevel::strong:
      return "à vérifier en priorité";
    case PreEvaluationLevel::medium:
      return "à documenter";
    case PreEvaluationLevel::weak:
      break;
  }
  return "signal fragile";
}

}  // namespace

std::vector<RightsPreEvaluation> preEvaluateRights(const Vault& vault, const std::vector<std::string>& pointsToTreat) {
  std::map<RightsSignal, bool> has = dossierSignals(vault);
  const bool mdph = has[RightsSignal::Mdph], mobility = has[RightsSignal::Mobility],
             autonomy = has[RightsSignal::Autonomy], work = has[RightsSignal::Work], cpam = has[RightsSignal::Cpam],
             health = has[RightsSignal::Health], decision = has[RightsSignal::Decision],
             housing = has[RightsSignal::Housing], retirement = has[RightsSignal::Retirement];

  // Condition and strong condition of each family, in the order of the family table.
  const bool conditions[][2] = {
      {mdph || mobility || autonomy, mdph && (mobility || autonomy)},
      {autonomy || mobility || housing, autonomy && mobility},
      {mobility, mdph && mobility},
      {cpam || health, cpam && health},
      {work || retirement, work && (cpam || retirement)},
      {decision, decision && (mdph || cpam)},
  };
  const auto& families = rightsFamilyTable();
  std::vector<RightsPreEvaluation> items;
  for (std::size_t i = 0; i < families.size(); ++i)
    if (conditions[i][0]) items.push_back(itemFrom(families[i], conditions[i][1] ? PreEvaluationLevel::strong : PreEvaluationLevel::medium));

  if (items.empty()) items.push_back(itemFrom(rightsFallbackTexts(), PreEvaluationLevel::weak));
  if (pointsToTreat.size() >= kIncompleteNeedsPoints && items.size() < kIncompleteBelowItems) {
    RightsPreEvaluation incomplete = itemFrom(incompleteDossierTexts(), PreEvaluationLevel::medium);
    incomplete.documents.assign(pointsToTreat.begin(),
                                pointsToTreat.begin() + std::min(kPointsShown, pointsToTreat.size()));
    items.push_back(std::move(incomplete));
  }
  for (auto& item : items) item.verdict = verdictFor(item.level);
  std::stable_sort(items.begin(), items.end(), [](const RightsPreEvaluation& a, const RightsPreEvaluation& b) {
    return levelRank(a.level) < levelRank(b.level);
  });
  if (items.size() > kMaxItems) items.resize(kMaxItems);
  return items;
}

}  // namespace ombrivel
