#include "rights/findings.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/extractors.h"
#include "core/text/fold.h"
#include "rights/rights_tables.h"

namespace ombrivel {
namespace {

const char kWalkingPrefix[] = "Marche limitée détectée : environ ";
constexpr long kVeryShortWalk = 200;
constexpr std::size_t kMaxGapBeforeMinutes = 40;

// The pattern «<word>, up to 40 non-digits, one or two digits, optional white space,
// "min"» as a regular expression would find it: the digits can only start at the
// first digit after the word, and a run of three digits or more never matches.
bool mentionsMinutesAfter(const RightsText& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != RightsText::npos; at = text.find(word, at + 1)) {
    std::size_t q = at + word.size();
    std::size_t limit = q + kMaxGapBeforeMinutes;
    while (q < text.length() && q <= limit && !text.isDigit(q)) ++q;
    if (q > limit || !text.isDigit(q)) continue;
    std::size_t digits = 0;
    while (text.isDigit(q + digits)) ++digits;
    if (digits > 2) continue;
    std::size_t r = q + digits;
    while (text.isSpace(r)) ++r;
    if (text.findWithin("min", r, std::min(text.length(), r + 3)) == r) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> detectLimitations(const RightsText& text) {
  std::vector<std::string> found;
  if (std::optional<int> metres = extractWalkingDistance(text.folded(), "rights")) {
    found.push_back(kWalkingPrefix + std::to_string(*metres) + " m");
    if (*metres < kVeryShortWalk) found.push_back("Mobilité très réduite possible");
  }
  if (mentionsMinutesAfter(text, "debout")) found.push_back("Station debout limitée");
  if (mentionsMinutesAfter(text, "assis")) found.push_back("Station assise limitée");
  for (const auto& row : limitationKeywordTable())
    if (text.containsAny(row.keywords)) found.push_back(row.finding);
  return uniqueNonEmpty(found);
}

std::vector<std::string> detectMedicalEvidence(const RightsText& text) {
  std::vector<std::string> found;
  for (const auto& row : medicalEvidenceTable())
    if (text.containsAny(row.keywords)) found.push_back(row.finding);
  return uniqueNonEmpty(found);
}

long walkingMetresFromLimitations(const std::vector<std::string>& limitations) {
  const std::string prefix = kWalkingPrefix;
  for (const auto& item : limitations) {
    if (item.compare(0, prefix.size(), prefix) != 0) continue;
    const char* digits = item.c_str() + prefix.size();
    char* end = nullptr;
    long metres = std::strtol(digits, &end, 10);
    if (end != digits) return metres;
  }
  return -1;
}

}  // namespace ombrivel
