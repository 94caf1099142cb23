/*
 * Classifies a vault document again from the text the user supplied and returns an updated copy.
 * The trimmed length, in UTF-16 units, settles the confidence, status, quality, error and review
 * mark together, so they cannot disagree.
 */
#include "intake/text_review.h"

#include <algorithm>
#include <cmath>

#include "analysis/classifier.h"
#include "core/text/extractors.h"
#include "core/unicode.h"
#include "intake/reading_result.h"
#include "intake/white_space.h"

namespace ombrivel {

DossierDocument reviewDocumentWithText(const DossierDocument& document, const std::string& answer) {
  const std::u16string trimmed = trimUtf16WhiteSpace(toUtf16(answer));
  const std::string text = toUtf8(trimmed);
  const std::size_t length = trimmed.size();
  // Below the threshold the confidence drops: 0.62 is stored as 0.44, while 0.40 would give 0.22
  // and is raised to 0.25.
  const bool longEnough = length >= kShortTextThreshold;

  ClassifierInput input;
  input.name = document.name;
  input.mimeType = document.type;
  input.size = document.size;
  input.textContent = text;
  const Classification c = classifyDocument(input);

  // Starting from a copy keeps every field not assigned below, such as the name and pageCount.
  DossierDocument d = document;
  d.type = c.type;
  d.organization = c.organization;
  d.urgency = c.urgency;
  d.suggestedActions = c.suggestedActions;
  d.intents = c.intents;
  d.notes = c.notes;
  if (text.empty())
    d.notes.emplace_back("Aucun texte utile fourni après relecture");
  else
    d.notes.emplace_back("Texte relu ou complété manuellement par l'utilisateur");
  // Rounded like the import's lowered confidence, so no 0.43999999999999995 is stored.
  d.confidence = longEnough ? c.confidence : std::max(0.25, std::round((c.confidence - 0.18) * 100) / 100);
  d.ocrText = text;
  // When no date is detected, the one the document already had stays.
  if (auto date = detectDocumentDate(document.name + "\n" + text)) d.detectedDate = date;
  // 0 units: failed; 1 to 179: partial; 180 or more: success.
  d.ocrStatus = longEnough ? OcrStatus::success : length > 0 ? OcrStatus::partial : OcrStatus::failed;
  d.readingQuality = longEnough ? ReadingQuality::complete
                   : length > 0 ? ReadingQuality::uncertain
                                : ReadingQuality::metadata_only;
  d.extractedChars = static_cast<std::int64_t>(length);
  if (longEnough)
    d.ocrError.reset();
  else
    d.ocrError = "Texte court ou incomplet : analyse prudente.";
  d.needsReview = !longEnough;
  return d;
}

}  // namespace ombrivel
