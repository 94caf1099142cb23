/*
 * Finds the catalogue aids a text mentions and reads each one's decision from the status words
 * around its labels. detectAidDecisions gathers the catalogue mentions once and hands them to
 * statusWith for each aid, because they bound its windows. mentionedNear then adds request and
 * official-reason clues from a wider window of its own. The evidence lines gathered on the way set
 * the confidence, and the status picks the explanation. Position lists must be ascending, since
 * statusWith walks them with forward cursors and stops early.
 */
#include "rights/aid_decisions.h"

#include <algorithm>
#include <cstdlib>

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(AidDecision)

namespace {

constexpr std::size_t kBefore = 80;
constexpr std::size_t kAfter = 140;
constexpr std::size_t kStandsBefore = 1000;
constexpr std::size_t kNearBefore = 140;
constexpr std::size_t kNearAfter = 180;

// All occurrences of a phrase, overlaps included, ascending. Table phrases come from
// the text's index; anything else is searched (kept in `scratch`).
const std::vector<std::uint32_t>& positionsOf(const RightsText& text, const std::string& phrase,
                                              std::vector<std::uint32_t>& scratch) {
  // The result refers either to the text's index or to `scratch`, so a scratch must outlive its
  // use and cannot serve two lists needed at the same time.
  if (const auto* listed = text.occurrences(phrase)) return *listed;
  scratch.clear();
  for (std::size_t at = text.find(phrase); at != RightsText::npos; at = text.find(phrase, at + 1))
    scratch.push_back(static_cast<std::uint32_t>(at));
  return scratch;
}

// Every position where some catalogue label starts, sorted: a window ends at the first
// of these at or after the end of its mention.
std::vector<std::uint32_t> catalogueMentions(const RightsText& text) {
  std::vector<std::uint32_t> starts, scratch;
  for (const auto& aid : aidCatalogue())
    for (const auto& label : aid.labels) {
      const auto& at = positionsOf(text, label, scratch);
      starts.insert(starts.end(), at.begin(), at.end());
    }
  // Labels are searched one after another, so their starts arrive out of order. Repeated positions
  // do no harm, as the cursor in statusWith steps over equal values.
  std::sort(starts.begin(), starts.end());
  return starts;
}

// Mentions of one label are read left to right, so every window starts and ends no
// earlier than the previous one: each list is walked with a cursor that only moves
// forward, and the whole reading stays linear in the number of positions.
std::optional<DecisionStatus> statusWith(const RightsText& text, const std::vector<std::string>& labels,
                                         const std::vector<std::uint32_t>& mentions) {
  struct Word {
    DecisionStatus status;
    const std::string* word;
    // One per word, because all the position lists are in use together in the loop below.
    std::vector<std::uint32_t> scratch;
    const std::vector<std::uint32_t>* at = nullptr;
    std::size_t cursor = 0;
  };
  std::vector<Word> words;
  for (const auto& group : statusWordTable())
    for (const auto& word : group.words) words.push_back({group.status, &word, {}, nullptr, 0});
  // Done only once `words` is full: `at` may point to the element's own scratch, and a vector that
  // still grew would move the elements and leave it dangling.
  for (auto& w : words) w.at = &positionsOf(text, *w.word, w.scratch);

  std::optional<DecisionStatus> best;
  std::size_t bestDistance = RightsText::npos;
  const std::size_t n = text.length();
  std::vector<std::uint32_t> labelScratch;
  for (const auto& label : labels) {
    // The next label is read from the start of the text again, so the cursors go back too.
    for (auto& w : words) w.cursor = 0;
    std::size_t nextMention = 0, free = 0;
    for (std::uint32_t at : positionsOf(text, label, labelScratch)) {
      if (at < free) continue;  // overlaps an occurrence already read
      const std::size_t end = at + label.size();
      free = end;
      // The test keeps the unsigned subtraction from wrapping: a label at 30 gives 0, one at 200
      // gives 120.
      const std::size_t begin = at > kBefore ? at - kBefore : 0;
      while (nextMention < mentions.size() && mentions[nextMention] < end) ++nextMention;
      // Mentions starting before `end`, this label's own included, were skipped just above, so
      // only a later one can cut the window. A label of 10 units at 200 stops at 350, or at 260 if
      // another aid is named there.
      std::size_t stop = std::min(n, end + kAfter);
      if (nextMention < mentions.size()) stop = std::min<std::size_t>(stop, mentions[nextMention]);
      for (auto& w : words) {
        const auto& positions = *w.at;
        const std::size_t length = w.word->size();
        while (w.cursor < positions.size() && positions[w.cursor] < begin) ++w.cursor;
        // The nearest occurrence on each side: a first occurrence before the label
        // must not hide the same word written right after it.
        std::size_t before = RightsText::npos, after = RightsText::npos;
        // The scan leaves the cursor where it is, since the next window may overlap this one and
        // need the same positions. A word has to fit entirely before `stop` to count.
        for (std::size_t i = w.cursor; i < positions.size() && positions[i] + length <= stop; ++i) {
          if (positions[i] >= at) {
            after = positions[i];
            break;
          }
          before = positions[i];
        }
        std::size_t found = after != RightsText::npos ? after : before;
        if (found == RightsText::npos) continue;
        // With the label at 200, a word at 230 scores 30 and one at 190 scores 1010.
        std::size_t distance = found >= at ? found - at : at - found + kStandsBefore;
        // The strict comparison lets the order of statusWordTable decide between two words at the
        // same distance in one window.
        if (distance < bestDistance) {
          bestDistance = distance;
          best = w.status;
        }
      }
    }
  }
  return best;
}

// `reasonKnown` changes the wording of a refusal only.
std::string explanationFor(const std::string& label, DecisionStatus status, bool reasonKnown) {
  switch (status) {
    case DecisionStatus::granted:
      return label + " semble accordée dans les documents lus. Vérifier la durée, les conditions et la notification officielle.";
    case DecisionStatus::refused:
      if (reasonKnown)
        return label + " semble refusée. Le motif doit être relu précisément avant toute analyse de recours.";
      return label + " semble refusée, mais le motif précis n'est pas clairement identifié. Attendre ou relire la notification détaillée.";
    case DecisionStatus::pending:
      return label + " semble en attente ou en cours d'étude. Vérifier les pièces demandées et les délais.";
    case DecisionStatus::requested:
      break;
  }
  return label + " semble demandée, sans décision clairement détectée dans les documents lus.";
}

}  // namespace

// Gathers the mentions of the whole catalogue on each call, which is why detectAidDecisions calls
// statusWith directly with a list it computed once.
std::optional<DecisionStatus> detectDecisionStatus(const RightsText& text, const std::vector<std::string>& labels) {
  return statusWith(text, labels, catalogueMentions(text));
}

// Unlike in statusWith, the window does not stop at the next aid. A label of 10 units at 200 is
// searched from 60 to 390.
bool mentionedNear(const RightsText& text, const std::vector<std::string>& labels,
                   const std::vector<std::string>& words) {
  for (const auto& label : labels) {
    std::size_t at = text.find(label);
    if (at == RightsText::npos) continue;
    std::size_t begin = at > kNearBefore ? at - kNearBefore : 0;
    std::size_t end = std::min(text.length(), at + label.size() + kNearAfter);
    if (text.containsAnyWithin(words, begin, end)) return true;
  }
  return false;
}

std::vector<AidDecision> detectAidDecisions(const RightsText& text) {
  std::vector<AidDecision> decisions;
  if (text.empty()) return decisions;
  const std::vector<std::uint32_t> mentions = catalogueMentions(text);
  for (const auto& aid : aidCatalogue()) {
    if (!text.containsAny(aid.labels)) continue;
    AidDecision d;
    d.aid = aid.aid;
    d.label = aid.label;
    const std::optional<DecisionStatus> detected = statusWith(text, aid.labels, mentions);
    // Independent of the outcome: an aid read as granted is also marked requested when a request
    // word stands near it.
    d.requested = detected == DecisionStatus::requested || mentionedNear(text, aid.labels, requestWords());
    d.officialReasonKnown = mentionedNear(text, aid.labels, officialReasonWords());
    // `detected` is kept apart from this fallback, so a bare mention gets the status requested
    // without the `requested` flag or its evidence line.
    d.status = detected.value_or(DecisionStatus::requested);
    d.evidence.push_back(aid.label + " mentionnée");
    if (d.requested) d.evidence.push_back("Demande détectée");
    if (detected == DecisionStatus::granted) d.evidence.push_back("Accord détecté");
    if (detected == DecisionStatus::refused) d.evidence.push_back("Refus détecté");
    if (d.officialReasonKnown) d.evidence.push_back("Motif ou critère administratif mentionné");
    // The mention itself is always one clue, so the level here is at least moyen. A mention with a
    // request and a refusal makes three, hence fort; a pending status adds no line.
    d.confidence = confidenceLevel(static_cast<long>(d.evidence.size()));
    d.explanation = explanationFor(d.label, d.status, d.officialReasonKnown);
    decisions.push_back(std::move(d));
  }
  return decisions;
}

ReadingConfidence confidenceLevel(long count) {
  if (count >= 3) return ReadingConfidence::fort;
  if (count >= 1) return ReadingConfidence::moyen;
  return ReadingConfidence::faible;
}

// The last return also covers a value outside the enumerators.
std::string decisionStatusLabel(std::optional<DecisionStatus> status) {
  if (!status) return "à vérifier";
  switch (*status) {
    case DecisionStatus::granted:
      return "accordée";
    case DecisionStatus::refused:
      return "refusée";
    case DecisionStatus::pending:
      return "en attente";
    case DecisionStatus::requested:
      return "demandée";
  }
  return "à vérifier";
}

}  // namespace ombrivel
