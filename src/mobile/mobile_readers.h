#pragma once
// Readers that pull the mobile material back out of imported documents. A packet
// lands in the vault as one composed text (the document's ocrText); these find its
// sections again by heading, for the dossier screen and the exports.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"
#include "mobile/voice_signal.h"

namespace ombrivel {

// The "- " items under the first line equal to `heading` (trimmed, any letter
// case): blank and other lines before the first item are skipped; after it, a blank
// or non-item line ends the section. At most 8 items.
std::vector<std::string> readMobileSection(const DossierDocument& document, const std::string& heading);

// Carries a mobile intent, or a note naming the mobile-to-desktop bridge.
bool isMobileDocument(const DossierDocument& document);

struct MobileSection {
  std::string title;
  std::vector<std::string> items;
};
OMBRIVEL_RECORD(MobileSection, title, items)
// The sections of one document shown by the dossier diagnostic, those with items only.
std::vector<MobileSection> mobileSections(const DossierDocument& document);

struct DictationField {
  std::string label;
  std::string detail;
};
OMBRIVEL_RECORD(DictationField, label, detail)
// The dossier rubrics read from the dictation sections of the documents; at most 9.
std::vector<DictationField> dictationDossierFields(const std::vector<DossierDocument>& documents);
// Daily-life lines (functional reality, then first-person dictation fields), the
// concrete ones (walking, shopping, transport…) first; at most 6.
std::vector<std::string> dailyRealityLines(const std::vector<DossierDocument>& documents);
// The signal lines of the mobile documents, parsed; at most 6.
std::vector<ParsedVoiceSignal> dictationSignals(const std::vector<DossierDocument>& documents);

}  // namespace ombrivel
