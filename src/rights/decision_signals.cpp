#include "rights/decision_signals.h"

#include <algorithm>
#include <functional>

#include "rights/rights_tables.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DecisionSignals)

namespace {

constexpr std::size_t kMaxGapAfterTaux = 80;
constexpr std::size_t kMaxGapBeforeWord = 60;
constexpr int kMaxRate = 100;

int digitsValue(const RightsText& text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value * 10 + (text.unit(from + i) - '0');
  return value;
}

// «taux», up to 80 non-digits, one to three digits, optional white space, "%". The
// digits must start at the first digit after «taux», and a run of four or more
// digits never matches.
void ratesAfterTaux(const RightsText& text, std::vector<int>& rates) {
  for (std::size_t at = text.find("taux"); at != RightsText::npos; at = text.find("taux", at + 1)) {
    std::size_t q = at + 4;
    std::size_t limit = q + kMaxGapAfterTaux;
    while (q < text.length() && q <= limit && !text.isDigit(q)) ++q;
    if (q > limit || !text.isDigit(q)) continue;
    std::size_t digits = 0;
    while (text.isDigit(q + digits)) ++digits;
    if (digits > 3) continue;
    std::size_t r = q + digits;
    while (text.isSpace(r)) ++r;
    if (r < text.length() && text.unit(r) == '%') rates.push_back(digitsValue(text, q, digits));
  }
}

// One to three digits, optional white space, "%", up to 60 units outside [a-z0-9],
// then «incapacite», «taux» or «handicap». A longer digit run matches on its last
// three digits, as a left-to-right regular-expression search would.
void ratesBeforeWord(const RightsText& text, std::vector<int>& rates) {
  static const char* const kWords[] = {"incapacite", "taux", "handicap"};
  for (std::size_t pct = text.find("%"); pct != RightsText::npos; pct = text.find("%", pct + 1)) {
    std::size_t e = pct;
    while (e > 0 && text.isSpace(e - 1)) --e;
    if (e == 0 || !text.isDigit(e - 1)) continue;
    std::size_t start = e - 1;
    while (start > 0 && text.isDigit(start - 1) && e - start < 3) --start;
    std::size_t w = pct + 1;
    while (w < text.length() && !text.isLowerAlnum(w) && w - (pct + 1) <= kMaxGapBeforeWord) ++w;
    if (w - (pct + 1) > kMaxGapBeforeWord) continue;
    for (const char* word : kWords) {
      if (text.findWithin(word, w, std::min(text.length(), w + std::string_view(word).size())) == w) {
        rates.push_back(digitsValue(text, start, e - start));
        break;
      }
    }
  }
}

}  // namespace

DecisionSignals readDecisionSignals(const RightsText& text, const std::vector<AidDecision>& decisions) {
  DecisionSignals s;
  std::vector<int> rates;
  ratesAfterTaux(text, rates);
  ratesBeforeWord(text, rates);
  for (int r : rates)
    if (r >= 0 && r <= kMaxRate) s.incapacityRates.push_back(r);
  std::sort(s.incapacityRates.begin(), s.incapacityRates.end(), std::greater<int>());
  s.incapacityRates.erase(std::unique(s.incapacityRates.begin(), s.incapacityRates.end()), s.incapacityRates.end());

  s.rsdaeMentioned = text.containsAny(rsdaeWords());
  s.recourseDeadlineMentioned = text.containsAny(recourseWords());
  for (const auto& row : pchCriteriaTable())
    if (text.containsAny(row.keywords)) s.pchCriteriaMentioned.push_back(row.finding);
  for (const auto& d : decisions)
    if (d.status == DecisionStatus::refused && !d.officialReasonKnown) s.missingOfficialReasons.push_back(d.label);
  return s;
}

}  // namespace ombrivel
