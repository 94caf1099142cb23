/*
 * Reads dates, walking distances and pain scores out of free text with regular expressions, and
 * compares dates by calendar month. The patterns are static, so each is compiled once. When a text
 * holds several candidates, the date reader takes the first, the distance reader the smallest and
 * the pain reader the largest. Distances and the folded pain reader expect text already folded,
 * since their patterns are written without accents.
 */
#include "core/text/extractors.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/clock.h"
#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/text_util.h"

namespace ombrivel {

namespace {

// Has no check for other characters or overflow: callers pass only digits captured by the patterns
// here, at most four of them.
int parseSmallInt(const std::string& digits) {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

std::string padTwo(const std::string& digits) { return digits.size() < 2 ? "0" + digits : digits; }

struct WalkingPatterns {
  JsRegex before;  // "marche … 200 m"
  JsRegex after;   // "200 m … a pied"
};

// With "m" tried first, "marche 200 metres" captures just "m". In the second pattern the following
// words force a retry, so "200 metres a pied" captures "metres"; both give 200.
const WalkingPatterns& walkingPatterns(bool rights) {
  // The unit alternatives keep this order, which decides the unit captured; only "km"
  // changes the value.
  static const WalkingPatterns kRights{
      JsRegex(R"(marche[^\d]{0,80}(\d{1,4})\s*(m|metre|metres|km))"),
      JsRegex(R"((\d{1,4})\s*(m|metre|metres|km)[^a-z\d]{0,35}(de marche|a pied|maximum|max))")};
  static const WalkingPatterns kDossier{
      JsRegex(R"(marche[^\d]{0,60}(\d{1,4})\s*(m|metre|metres|km))"),
      JsRegex(R"((\d{1,4})\s*(m|metre|metres|km)[^a-z\d]{0,20}(de marche|a pied))")};
  return rights ? kRights : kDossier;
}

}  // namespace

namespace {

const JsRegex& documentDatePattern() {
  static const JsRegex kDate(R"(\b(\d{1,2})[/.\-](\d{1,2})[/.\-](20\d{2})\b)");
  return kDate;
}

// Groups count from 0 without the whole match, so they hold day, month, year: "3/4/2024" becomes
// "2024-04-03".
std::optional<std::string> isoDate(const std::optional<JsMatch>& m) {
  if (!m) return std::nullopt;
  return *m->groups[2] + "-" + padTwo(*m->groups[1]) + "-" + padTwo(*m->groups[0]);
}

}  // namespace

std::optional<std::string> detectDocumentDate(const std::string& text) {
  return isoDate(documentDatePattern().firstMatch(collapseWhiteSpace(text)));
}

std::optional<std::string> detectDocumentDateInLongText(const std::string& text) {
  return isoDate(documentDatePattern().firstMatch(text));
}

std::optional<int> extractWalkingDistance(const std::string& foldedText, const std::string& variant) {
  const WalkingPatterns& p = walkingPatterns(variant == "rights");
  std::optional<int> best;
  // Both word orders feed the same minimum: "marche 200 m, puis 1 km a pied" yields 200 and 1000,
  // and 200 is kept.
  for (const JsRegex* re : {&p.before, &p.after}) {
    re->forEachMatch(foldedText, [&best](const JsMatch& m) {
      int value = parseSmallInt(*m.groups[0]) * (*m.groups[1] == "km" ? 1000 : 1);
      if (!best || value < *best) best = value;
    });
  }
  return best;
}

std::optional<int> extractPainScore(const std::string& text) { return extractPainScoreFolded(foldText(text)); }

std::optional<int> extractPainScoreFolded(const std::string& foldedText) {
  static const JsRegex kPain(R"(douleur[^\d]{0,30}(\d{1,2})\s*/\s*10)");
  std::optional<int> best;
  kPain.forEachMatch(foldedText, [&best](const JsMatch& m) {
    int value = parseSmallInt(*m.groups[0]);
    // A score above 10 is dropped, not clamped: "douleur 12/10" alone gives no result, while
    // "douleur 4/10, douleur 7/10" gives 7.
    if (value <= 10 && (!best || value > *best)) best = value;
  });
  return best;
}

const std::vector<std::string>& upperLimbWords() {
  static const std::vector<std::string> kWords = {"bras",       "main",       "mains",  "doigt",
                                                  "doigts",     "membre superieur", "membres superieurs",
                                                  "prehension", "saisir",     "tenir un objet"};
  return kWords;
}

bool mentionsUpperLimb(const std::string& text) { return mentionsAny(foldText(text), upperLimbWords(), foldText); }

bool isOlderThanMonths(const std::string& dateText, int months) { return isOlderThanMonths(dateText, months, now()); }

bool isOlderThanMonths(const std::string& dateText, int months, TimePoint today) {
  TimePoint date;
  if (!parseIsoTime(dateText, date)) return false;
  using namespace std::chrono;
  // Move today back in calendar months keeping day and time of day; a day past the
  // end of the target month rolls over into the next one, as Date.setMonth does.
  auto dayPoint = floor<days>(today);
  year_month_day ymd{dayPoint};
  auto timeOfDay = today - dayPoint;
  long long monthIndex = static_cast<long long>(int(ymd.year())) * 12 + (unsigned(ymd.month()) - 1) - months;
  // Rounds down for negative indexes too, which keeps the month below between 1 and 12. For
  // January 2024 minus one month, the index 24287 gives year 2023 and month 12.
  long long y = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
  unsigned m = static_cast<unsigned>(monthIndex - y * 12) + 1;
  // Counting from the first of the month makes the rollover work: 31 March 2024 minus one month is
  // 1 February plus 30 days, so 2 March.
  long long dayCount = daysFromCivil(y, m, 1) + (unsigned(ymd.day()) - 1);
  TimePoint threshold = TimePoint(duration_cast<system_clock::duration>(days(dayCount))) + timeOfDay;
  return date < threshold;
}

}  // namespace ombrivel
