/*
 * Looks a code up from the most exact source to the loosest: the fixed table, the guidance rules,
 * the PACK_ and TAG_ prefixes, and last a neutral phrase. The first source that answers wins.
 */
#include "analysis/intent_labels.h"

#include <algorithm>

#include "analysis/guidance_rules.h"
#include "core/unicode.h"
#include "knowledge/packs.h"

namespace ombrivel {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::string packLabel(const std::string& number) {
  // std::stoi throws on text that does not start as a number or does not fit an int; one to four
  // digits rule out both. `PACK_12A` therefore ends at the neutral phrase.
  if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      number.size() > 4)
    return "";
  const PackView* pack = findPackView(std::stoi(number));
  return pack ? "Pack " + number + " : " + pack->title : "Pack " + number;
}

// `TAG_DOULEUR_DOS` was "douleur dos" on the phone (its accents are lost in the code).
std::string tagLabel(const std::string& rest) {
  std::string words;
  for (char c : rest) words += c == '_' ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return "Étiquette du téléphone : " + words;
}

}  // namespace

std::string intentLabel(const std::string& code) {
  for (const IntentLabel& entry : intentLabelTable())
    if (code == entry.code) return entry.label;
  for (const GuidancePack& pack : guidancePacks())
    for (const GuidanceRule& rule : pack.rules)
      if (rule.id == code) return rule.label;
  if (startsWith(code, "PACK_")) {
    const std::string label = packLabel(code.substr(5));
    if (!label.empty()) return label;
  }
  if (startsWith(code, "TAG_") && code.size() > 4) return tagLabel(code.substr(4));
  return "Situation à préciser";
}

std::vector<std::string> intentLabels(const std::vector<std::string>& codes) {
  std::vector<std::string> out;
  for (const std::string& code : codes) {
    std::string label = intentLabel(code);
    // Compared by label, not by code, so several unknown codes give a single "Situation à
    // préciser".
    if (std::find(out.begin(), out.end(), label) == out.end()) out.push_back(std::move(label));
  }
  return out;
}

}  // namespace ombrivel
