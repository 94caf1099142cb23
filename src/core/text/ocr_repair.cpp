#include "core/text/ocr_repair.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/ocr_repair_table.h"
#include "core/text/phrase_groups.h"
#include "core/text/text_util.h"
#include "core/unicode.h"

namespace ombrivel {

namespace {

struct CompiledRow {
  JsRegex pattern;
  std::string replacement;
};

std::vector<CompiledRow> compileRows(const std::vector<TextRepairRow>& rows, bool wholeWord) {
  std::vector<CompiledRow> out;
  out.reserve(rows.size());
  for (const TextRepairRow& row : rows) {
    std::string pattern = wholeWord ? "\\b" + escapeRegex(row.pattern) + "\\b" : row.pattern;
    out.push_back({JsRegex(pattern, "gi"), row.replacement});
  }
  return out;
}

const std::vector<CompiledRow>& repairRows() {
  static const std::vector<CompiledRow> kRows = compileRows(ocrRepairRows(), false);
  return kRows;
}

// The longest run of ASCII letters and digits a row's pattern requires, lower-cased: a
// text can only match the row if it holds it. Runs are read outside groups and classes
// only, an escape ends one, and a letter a quantifier makes optional is left out
// ("rnotifs?" needs "rnotif"). Empty when the pattern offers alternatives or requires no
// such run: the row then always runs.
std::string requiredLiteral(const std::string& pattern) {
  if (pattern.find('|') != std::string::npos) return "";
  std::string best, run;
  auto endRun = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  int depth = 0;
  bool inClass = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      endRun();
      ++i;  // the escaped character is never part of a run
    } else if (inClass) {
      inClass = c != ']';
    } else if (c == '[') {
      endRun();
      inClass = true;
    } else if (c == '(' || c == ')') {
      endRun();
      depth += c == '(' ? 1 : -1;
    } else if (depth == 0 && std::isalnum(static_cast<unsigned char>(c))) {
      run += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (std::string_view("?*+{").find(c) != std::string_view::npos && !run.empty()) run.pop_back();
      endRun();
      if (c == '{') i = std::min(pattern.find('}', i), pattern.size());  // a count, not text
    }
  }
  endRun();
  return best;
}

// Every row's required literal in one automaton, so that one pass over a text tells
// which rows may match it and the others are not run at all.
const PhraseGroups& rowLiterals() {
  static const PhraseGroups kGroups = [] {
    std::vector<std::vector<std::string>> groups;
    for (const TextRepairRow& row : ocrRepairRows()) groups.push_back({requiredLiteral(row.pattern)});
    // An empty literal is found in every text: its row always runs. The rows are caseless
    // in ASCII, and so is the search.
    return PhraseGroups(groups, PhraseGroups::Case::asciiCaseless);
  }();
  return kGroups;
}

// One past the last row with a required literal: after it every row runs anyway, and
// a change there need not be read again for literals.
std::size_t rowsWithLiterals() {
  static const std::size_t kEnd = [] {
    std::size_t end = 0;
    for (std::size_t i = 0; i < ocrRepairRows().size(); ++i)
      if (!requiredLiteral(ocrRepairRows()[i].pattern).empty()) end = i + 1;
    return end;
  }();
  return kEnd;
}

// Which rows may match `text`. Caseless matching lets only two characters outside
// ASCII stand for an ASCII letter (the Kelvin sign for k, the long s for s); a text
// holding one of them runs every row.
std::vector<bool> rowsThatMayMatch(const std::string& text) {
  if (text.find("\u212A") != std::string::npos || text.find("\u017F") != std::string::npos)
    return std::vector<bool>(ocrRepairRows().size(), true);
  return rowLiterals().find(text);
}

const std::vector<CompiledRow>& accentRows() {
  static const std::vector<CompiledRow> kRows = compileRows(accentRestorationRows(), true);
  return kRows;
}

bool containsAny(const std::string& haystack, const std::vector<std::string>& needles) {
  for (const std::string& n : needles)
    if (haystack.find(n) != std::string::npos) return true;
  return false;
}

constexpr std::size_t kNone = std::u16string::npos;

const std::unordered_map<std::string_view, std::string_view>& accentWords() {
  static const auto kWords = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    for (const TextRepairRow& row : accentWordRows()) m.emplace(row.pattern, row.replacement);
    return m;
  }();
  return kWords;
}

// Bytes that continue a word: ASCII letters, digits, underscore, and every byte of a
// multi-byte character, so "médecin" is never cut into "m" + "decin".
bool wordByte(unsigned char b) { return std::isalnum(b) || b == '_' || b >= 0x80; }

// The upper-case form of a lower-case first letter, ASCII or one of French's accented ones.
std::string upperFirst(std::string_view word) {
  static const std::pair<std::string_view, std::string_view> kAccented[] = {
      {"à", "À"}, {"â", "Â"}, {"ç", "Ç"}, {"é", "É"}, {"è", "È"}, {"ê", "Ê"},
      {"ë", "Ë"}, {"î", "Î"}, {"ï", "Ï"}, {"ô", "Ô"}, {"û", "Û"}, {"ù", "Ù"}};
  for (const auto& [lower, upper] : kAccented)
    if (word.substr(0, lower.size()) == lower) return std::string(upper) + std::string(word.substr(lower.size()));
  std::string out(word);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

}  // namespace

std::string repairOcrText(const std::string& text) {
  std::string s = sanitizeUtf8(text);
  // Most rows find nothing in a given letter; those that cannot are skipped, and the
  // rows that may match are found again whenever a row changes the text.
  const std::vector<CompiledRow>& rows = repairRows();
  std::vector<bool> mayMatch = rowsThatMayMatch(s);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!mayMatch[i]) continue;
    std::string repaired = rows[i].pattern.replaceAllValid(s, rows[i].replacement);
    if (repaired == s) continue;
    s = std::move(repaired);
    if (i + 1 < rowsWithLiterals()) mayMatch = rowsThatMayMatch(s);
  }
  // Rows 95-97 glued every colon to the word before it; French keeps a blank there
  // after these two headings.
  static const JsRegex kMotif(R"(motif\s*:\s*)", "gi");
  static const JsRegex kPiece(R"(pièce à vérifier\s*:\s*)", "gi");
  s = kMotif.replaceAllValid(s, "motif : ");
  s = kPiece.replaceAllValid(s, "pièce à vérifier : ");
  return trimJs(s);
}

bool looksOcrDamaged(const std::string& text) {
  static const JsRegex kSpacedLetters(R"(\b[a-z]\s[a-z]\s[a-z]\b)", "i");
  if (kSpacedLetters.test(text)) return true;
  if (containsAny(lowerCase(text), ocrDamageMarkers())) return true;
  return containsAny(foldText(text), ocrDamageFoldedMarkers());
}

namespace {

// The excerpt's anchors, fallback anchors and headers, one group per word, in that order.
struct ExcerptWords {
  PhraseGroups groups;
  std::size_t fallbackAt, headersAt;
};

const ExcerptWords& excerptWords() {
  static const ExcerptWords kWords = [] {
    std::vector<std::vector<std::string>> groups;
    for (const std::string& w : ocrExcerptAnchors()) groups.push_back({w});
    const std::size_t fallbackAt = groups.size();
    for (const std::string& w : ocrExcerptFallbackAnchors()) groups.push_back({w});
    const std::size_t headersAt = groups.size();
    for (const std::string& w : ocrExcerptHeaders()) groups.push_back({w});
    return ExcerptWords{PhraseGroups(groups), fallbackAt, headersAt};
  }();
  return kWords;
}

}  // namespace

std::string selectOcrExcerpt(const DossierDocument& document) {
  std::string raw = document.ocrText.value_or("");
  if (raw.empty()) raw = joined(document.notes, " ");
  if (raw.empty()) raw = joined(document.suggestedActions, " ");
  std::string source = collapseWhiteSpace(raw);
  if (source.empty()) return "";

  // Lower case only: the anchors are the unaccented mis-readings themselves. The words
  // are searched in UTF-8, much faster than over UTF-16 units, and the positions found
  // counted in UTF-16 units: in valid text a match starts on a character either way.
  const std::string lower = lowerCase(source);
  auto unitsBefore = [&](std::size_t byte) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < byte; ++i) {
      auto b = static_cast<unsigned char>(lower[i]);
      if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
    }
    return units;
  };

  // One pass tells which words occur at all; only those are then searched for their
  // place (a long letter holds few of the forty, and a search per word read it whole).
  const ExcerptWords& words = excerptWords();
  const std::vector<bool> occurs = words.groups.find(lower);
  auto firstOf = [&](std::size_t from, const std::vector<std::string>& list) {
    std::size_t best = kNone;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (occurs[from + i]) best = std::min(best, lower.find(list[i]));
    return best;
  };
  std::size_t anchorByte = firstOf(0, ocrExcerptAnchors());
  if (anchorByte == kNone) anchorByte = firstOf(words.fallbackAt, ocrExcerptFallbackAnchors());

  std::size_t start = 0;
  if (anchorByte != kNone) {
    const std::size_t anchor = unitsBefore(anchorByte);
    std::size_t header = kNone;
    const std::vector<std::string>& headers = ocrExcerptHeaders();
    for (std::size_t i = 0; i < headers.size(); ++i) {
      if (!occurs[words.headersAt + i]) continue;
      std::size_t atByte = lower.rfind(headers[i], anchorByte);
      if (atByte == kNone) continue;
      std::size_t at = unitsBefore(atByte);
      if (anchor - at <= 240) header = std::min(header, at);
    }
    start = header != kNone ? header : (anchor > 160 ? anchor - 160 : 0);
  }

  std::string excerpt = trimJs(sliceUtf16(source, start, start + 520));
  const std::u16string ex = toUtf16(excerpt);
  for (const std::string& marker : ocrExcerptCutMarkers()) {
    std::size_t at = ex.find(toUtf16(marker));
    if (at != kNone && at > 90) return trimJs(toUtf8(ex.substr(0, at)));
  }
  return excerpt;
}

std::string restoreAccents(const std::string& text) {
  std::string s = sanitizeUtf8(text);
  for (const CompiledRow& row : accentRows()) s = row.pattern.replaceAllValid(s, row.replacement);
  return s;
}

std::string restoreAccentsKeepingCase(const std::string& text) {
  const std::string s = sanitizeUtf8(text);
  const auto& words = accentWords();
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  std::string lower;
  std::size_t i = 0;
  while (i < s.size()) {
    if (!wordByte(static_cast<unsigned char>(s[i]))) {
      out += s[i++];
      continue;
    }
    std::size_t end = i;
    bool plainLetters = true;
    while (end < s.size() && wordByte(static_cast<unsigned char>(s[end]))) {
      if (!std::isalpha(static_cast<unsigned char>(s[end]))) plainLetters = false;
      ++end;
    }
    const std::string_view word(s.data() + i, end - i);
    auto found = words.end();
    if (plainLetters) {
      lower.assign(word);
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      found = words.find(lower);
    }
    if (found == words.end())
      out += word;
    else if (std::isupper(static_cast<unsigned char>(word[0])))
      out += upperFirst(found->second);
    else
      out += found->second;
    i = end;
  }
  return out;
}

}  // namespace ombrivel
