#include "knowledge/pack_display.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "core/text/js_regex.h"
#include "core/text/ocr_repair.h"
#include "core/text/text_util.h"
#include "core/unicode.h"
#include "knowledge/pack_display_table.h"

namespace ombrivel {
namespace {

std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ' ')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

bool listed(const std::vector<std::string>& words, const std::string& token) {
  return std::find(words.begin(), words.end(), lowerCase(token)) != words.end();
}

// A lone "a" between two words is "à" in the packs' phrases ("a verifier", "a la MDPH",
// "pas a pas"); the few places that mean "has" are told by their neighbours.
void restoreGraveA(std::vector<std::string>& tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    // A capital "A" is "À" only where a text begins: "plan A ou B" keeps its letter.
    if (tokens[i] != "a" && !(tokens[i] == "A" && i == 0)) continue;
    // Only before a lower-case word: "C A F" keeps its letters.
    const unsigned char next = tokens[i + 1].empty() ? 0 : static_cast<unsigned char>(tokens[i + 1][0]);
    if (!std::islower(next) && next < 0x80) continue;
    if (i > 0 && listed(verbAWordsBefore(), tokens[i - 1])) continue;
    if (listed(verbAWordsAfter(), tokens[i + 1])) continue;
    tokens[i] = tokens[i] == "a" ? "à" : "À";
  }
}

// Begins with a lower-case vowel or h, accented or not: where French elides.
bool elidesBefore(const std::string& word) {
  if (word.empty()) return false;
  if (std::string_view("aeiouyh").find(word[0]) != std::string_view::npos) return true;
  static const char* kAccented[] = {"à", "â", "é", "è", "ê", "î", "ô", "û"};
  for (const char* a : kAccented)
    if (word.rfind(a, 0) == 0) return true;
  return false;
}

std::vector<std::string> joinElisions(const std::vector<std::string>& tokens) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i + 1 < tokens.size() && listed(elidedWords(), tokens[i]) && elidesBefore(tokens[i + 1])) {
      out.push_back(tokens[i] + "'" + tokens[i + 1]);
      ++i;
      continue;
    }
    out.push_back(tokens[i]);
  }
  return out;
}

struct CompiledPhrase {
  JsRegex pattern;
  std::string shown;
};

const std::vector<CompiledPhrase>& phrases() {
  static const std::vector<CompiledPhrase> kPhrases = [] {
    std::vector<CompiledPhrase> out;
    for (const PackTextRow& row : packPhraseRows())
      out.push_back({JsRegex("\\b" + escapeRegex(row.stored) + "\\b", "gi"), row.shown});
    return out;
  }();
  return kPhrases;
}

// Phrase replacement that keeps an upper-case first letter ("Par ou" → "Par où").
std::string replacePhrases(std::string text) {
  for (const CompiledPhrase& p : phrases()) {
    std::string out;
    std::size_t last = 0;
    for (const JsMatch& m : p.pattern.allMatches(text)) {
      out.append(text, last, m.byteBegin - last);
      std::string shown = p.shown;
      if (std::isupper(static_cast<unsigned char>(text[m.byteBegin])))
        shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
      out += shown;
      last = m.byteEnd;
    }
    out.append(text, last, std::string::npos);
    text = std::move(out);
  }
  return text;
}

}  // namespace

std::string packDisplayText(const std::string& stored) {
  std::string text = stored;
  std::replace(text.begin(), text.end(), '_', ' ');
  // Phrases first: they are written in the stored form, and decide words the word
  // table leaves alone.
  text = restoreAccentsKeepingCase(replacePhrases(sanitizeUtf8(text)));
  std::vector<std::string> tokens = splitBlanks(text);
  restoreGraveA(tokens);
  return joined(joinElisions(tokens), " ");
}

std::string packRelationLabel(const std::string& relation) {
  static const auto kLabels = [] {
    std::unordered_map<std::string, std::string> m;
    for (const PackTextRow& row : packRelationLabels()) m.emplace(row.stored, row.shown);
    return m;
  }();
  auto it = kLabels.find(relation);
  return it != kLabels.end() ? it->second : unknownPackRelationLabel();
}

}  // namespace ombrivel
