#include "mobile/mobile_readers.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/document_memo.h"
#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/ocr_repair.h"
#include "core/unicode.h"
#include "mobile/digest_table.h"
#include "mobile/mobile_text.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(MobileSection)
OMBRIVEL_RECORD_DEFINE(DictationField)

using namespace mobile_digest;

namespace {

constexpr std::size_t kMaxSectionItems = 8;

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Most lines are plain ASCII; they skip the Unicode case mapping, which dominates the
// cost of finding a heading in a long composed text.
std::string lowerLine(const std::string& line) {
  if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out = line;
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  return lowerCase(line);
}

bool startsWithItem(const std::string& line) { return line.size() >= 2 && line[0] == '-' && line[1] == ' '; }

// `lowered` is the document's read text in lower case (lowerCase), made once for all tests.
bool ocrMentionsAny(const DossierDocument& d, const std::string& lowered, const std::vector<std::string>& parts) {
  if (!d.ocrText) return false;
  for (const std::string& p : parts)
    if (lowered.find(lowerCase(p)) != std::string::npos) return true;
  return false;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

namespace {

// What the dossier readers take from one document, read once while it stays unchanged:
// lower-casing a long letter to look for a heading costs more than everything else.
struct DocumentSections {
  std::vector<std::string> dictationItems;   // dictation fields, then rubrics
  std::vector<std::string> functionalItems;  // daily life
};

DocumentSections sectionsOf(const DossierDocument& d) {
  // A section counts when the document is marked for it or mentions it. Few letters hold
  // one: the sections are looked for first, and only a letter holding one is lowered
  // whole to test the mentions (the result is the same, the pass saved on the others).
  std::vector<std::string> dictation = readMobileSection(d, kDictationFieldsHeading);
  append(dictation, readMobileSection(d, kRubricsSection.heading));
  std::vector<std::string> functional = readMobileSection(d, kFunctionalHeading);
  std::optional<std::string> lowered;
  auto mentions = [&](const std::vector<std::string>& parts) {
    if (!lowered) lowered = d.ocrText ? lowerCase(*d.ocrText) : std::string();
    return ocrMentionsAny(d, *lowered, parts);
  };
  DocumentSections out;
  if (!dictation.empty() && (d.hasIntent("MOBILE_VOICE_DOSSIER_FIELDS") ||
                             mentions({kDictationFieldsHeading, kRubricsSection.heading})))
    out.dictationItems = std::move(dictation);
  if (!functional.empty() && (d.hasIntent("MOBILE_FUNCTIONAL_REALITY") ||
                              mentions({"réalité fonctionnelle", "realite fonctionnelle", "quotidien"})))
    out.functionalItems = std::move(functional);
  return out;
}

std::vector<std::shared_ptr<const DocumentSections>> sectionsOf(const std::vector<DossierDocument>& documents) {
  DocumentMemo<DocumentSections>& memo = keptPerDocument<DocumentSections>(KeptPerDocument::mobileSections);
  return memo.of(documents, [](const DossierDocument& d) { return sectionsOf(d); });
}

}  // namespace

std::vector<std::string> readMobileSection(const DossierDocument& document, const std::string& heading) {
  std::vector<std::string> items;
  if (!document.ocrText) return items;
  const std::string wanted = lowerCase(jsTrim(heading));
  std::vector<std::string> lines = splitLines(*document.ocrText);
  std::size_t i = 0;
  // Lower-casing shrinks a character's bytes at most threefold (the Kelvin sign, three
  // bytes, becomes "k"): a longer line cannot be the heading, and is not lowered.
  auto isHeading = [&](const std::string& line) {
    const std::string trimmed = jsTrim(line);
    return trimmed.size() <= 3 * wanted.size() && lowerLine(trimmed) == wanted;
  };
  while (i < lines.size() && !isHeading(lines[i])) ++i;
  if (i == lines.size()) return items;
  for (++i; i < lines.size() && items.size() < kMaxSectionItems; ++i) {
    std::string line = jsTrim(lines[i]);
    if (startsWithItem(line)) {
      items.push_back(line.substr(2));
    } else if (!items.empty()) {
      break;  // the first blank or plain line after the items closes the section
    }
  }
  return items;
}

bool isMobileDocument(const DossierDocument& d) {
  for (const char* intent : {"MOBILE_DOCUMENT_TRANSFER", "MOBILE_DICTATION_TO_DESKTOP", "MOBILE_FUNCTIONAL_REALITY",
                             "MOBILE_COHERENCE_ALERTS"})
    if (d.hasIntent(intent)) return true;
  return std::any_of(d.notes.begin(), d.notes.end(),
                     [](const std::string& n) { return n.find("Mobile vers Logiciel") != std::string::npos; });
}

std::vector<MobileSection> mobileSections(const DossierDocument& d) {
  std::vector<std::string> signals = readMobileSection(d, kSignalsSection.heading);
  append(signals, readMobileSection(d, kStructuredSignalsHeading));
  std::vector<MobileSection> sections{
      {kDictationFieldsHeading, readMobileSection(d, kDictationFieldsHeading)},
      {kRubricsSection.heading, readMobileSection(d, kRubricsSection.heading)},
      {kReceivedSection.heading, readMobileSection(d, kReceivedSection.heading)},
      {kMissingSection.heading, readMobileSection(d, kMissingSection.heading)},
      {kDocumentsSection.heading, readMobileSection(d, kDocumentsSection.heading)},
      {kDictationSection.heading, readMobileSection(d, kDictationSection.heading)},
      {kSignalsSection.heading, signals},
      {"Réalité fonctionnelle", readMobileSection(d, kFunctionalHeading)},
      {"Alertes de cohérence", readMobileSection(d, kAlertsSection.heading)},
  };
  std::erase_if(sections, [](const MobileSection& s) { return s.items.empty(); });
  return sections;
}

std::vector<DictationField> dictationDossierFields(const std::vector<DossierDocument>& documents) {
  std::vector<DictationField> fields;
  std::set<std::string> seen;
  for (const auto& sections : sectionsOf(documents)) {
    for (const std::string& item : sections->dictationItems) {
      std::size_t colon = item.find(':');
      std::string label = colon == std::string::npos ? item : jsTrim(item.substr(0, colon));
      std::string detail = colon == std::string::npos ? std::string() : jsTrim(item.substr(colon + 1));
      if (label.empty()) label = "Signal mobile";
      if (detail.empty()) detail = item;
      DictationField f{restoreAccents(label), restoreAccents(detail)};
      if (f.detail.empty()) continue;
      if (!seen.insert(lowerCase(f.label) + '\n' + lowerCase(f.detail)).second) continue;
      fields.push_back(std::move(f));
      if (fields.size() == 9) return fields;
    }
  }
  return fields;
}

std::vector<std::string> dailyRealityLines(const std::vector<DossierDocument>& documents) {
  // Marks of a first-person account or of daily life, on foldText (ASCII \b).
  static const JsRegex kLifeMark(
      R"(\b(?:je|mon|ma|mes|marche|toilette|habillage|voiture|transport|aide humaine|courses?)\b|j'|\baccompagn|\bsort)");
  static const JsRegex kPersonalMark(R"(\bje\b|j'|\baccompagn|\bcourses?\b|\btoilette\b|\bhabillage\b|\bsort)");
  static const std::vector<std::string> kAdministrativeWords{
      "notification", "cdaph", "mdph -", "motif:", "pieces complementaires", "certificat medical"};
  static const std::vector<std::string> kConcreteWords{
      "march",     "course",  "toilette", "habillage", "ménage",   "menage",      "transport",
      "déplacement", "deplacement", "voiture", "conduite", "sortie", "aide humaine"};

  std::vector<std::string> lines;
  for (const auto& sections : sectionsOf(documents))
    for (const std::string& item : sections->functionalItems)
      lines.push_back(upperFirst(restoreAccents(collapseSpaces(item))));
  for (const DictationField& f : dictationDossierFields(documents)) {
    std::string folded = foldText(f.label + " " + f.detail);
    if (!kLifeMark.test(folded)) continue;
    // A rubric that quotes the decision letter is not the person's daily life,
    // unless it also speaks in the first person or of concrete daily acts.
    bool administrative = std::any_of(kAdministrativeWords.begin(), kAdministrativeWords.end(),
                                      [&](const std::string& w) { return folded.find(w) != std::string::npos; });
    if (administrative && !kPersonalMark.test(folded)) continue;
    lines.push_back(f.label + " : " + f.detail);
  }

  std::vector<std::string> unique;
  for (const std::string& l : lines)
    if (!l.empty() && std::find(unique.begin(), unique.end(), l) == unique.end()) unique.push_back(l);
  std::stable_partition(unique.begin(), unique.end(), [](const std::string& l) {
    std::string lowered = lowerCase(l);
    return std::any_of(kConcreteWords.begin(), kConcreteWords.end(),
                       [&](const std::string& w) { return lowered.find(w) != std::string::npos; });
  });
  if (unique.size() > 6) unique.resize(6);
  return unique;
}

std::vector<ParsedVoiceSignal> dictationSignals(const std::vector<DossierDocument>& documents) {
  std::vector<ParsedVoiceSignal> signals;
  std::set<std::string> seen;
  for (const DossierDocument& d : documents) {
    if (!isMobileDocument(d)) continue;
    std::vector<std::string> lines = readMobileSection(d, kSignalsSection.heading);
    append(lines, readMobileSection(d, kStructuredSignalsHeading));
    for (const std::string& line : lines) {
      ParsedVoiceSignal s = parseVoiceSignalLine(line);
      if (!seen.insert(lowerCase(s.label) + '\n' + lowerCase(s.quote) + '\n' + lowerCase(s.rights)).second) continue;
      signals.push_back(std::move(s));
      if (signals.size() == 6) return signals;
    }
  }
  return signals;
}

}  // namespace ombrivel
