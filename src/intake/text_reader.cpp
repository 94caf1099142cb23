/*
 * Decodes a text file to UTF-16, drops one leading BOM, then counts, cuts and grades what is left.
 */
#include "intake/text_reader.h"

#include "core/unicode.h"

namespace ombrivel {

ReadingResult readPlainText(const std::string& bytes) {
  std::u16string text = toUtf16(bytes);
  if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);

  ReadingResult r;
  // Counted before the cut: a text of 15 000 units keeps 12 000 but still reports 15 000.
  r.extractedChars = static_cast<std::int64_t>(text.size());
  const bool cut = text.size() > kTextKeepLimit;
  if (cut) text.resize(kTextKeepLimit);
  r.text = toUtf8(text);
  if (cut) {
    r.status = OcrStatus::partial;
    r.readingQuality = ReadingQuality::partial;
  } else {
    r.status = OcrStatus::success;
    r.readingQuality = text.size() < kShortTextThreshold ? ReadingQuality::uncertain : ReadingQuality::complete;
  }
  return r;
}

}  // namespace ombrivel
