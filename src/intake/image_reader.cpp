/*
 * Runs OCR on an image and grades the recognised text by its length, in UTF-16 units, into a
 * reading result.
 */
#include "intake/image_reader.h"

#include "core/unicode.h"
#include "intake/white_space.h"

namespace ombrivel {

ReadingResult readImageText(const std::string& bytes, OcrSession& ocr) {
  return imageReadingFromOcr(ocr.recognize(bytes));
}

ReadingResult imageReadingFromOcr(const OcrOutcome& outcome) {
  if (!outcome.ok) return failedReading(outcome.error.empty() ? "OCR image indisponible" : outcome.error);

  std::u16string text = trimUtf16WhiteSpace(toUtf16(outcome.text));
  if (text.empty()) return failedReading("Aucun texte lisible détecté dans l'image");

  ReadingResult r;
  // Counted before the cut, so a text of 15 000 units reports 15 000 although only 12 000 are
  // kept.
  r.extractedChars = static_cast<std::int64_t>(text.size());
  const bool cut = text.size() > kTextKeepLimit;
  const bool shortText = text.size() < kShortTextThreshold;
  if (cut) text.resize(kTextKeepLimit);
  r.text = toUtf8(text);
  r.status = cut || shortText ? OcrStatus::partial : OcrStatus::success;
  // 100 units give status partial with quality uncertain; 15 000 give partial for both.
  r.readingQuality = cut ? ReadingQuality::partial : shortText ? ReadingQuality::uncertain : ReadingQuality::complete;
  return r;
}

}  // namespace ombrivel
