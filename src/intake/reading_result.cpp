/*
 * Builds the failed result, leaving the text empty, extractedChars zero and pageCount unset.
 */
#include "intake/reading_result.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(ReadingResult)

ReadingResult failedReading(const std::string& error) {
  ReadingResult r;
  r.status = OcrStatus::failed;
  r.readingQuality = ReadingQuality::metadata_only;
  r.error = error;
  return r;
}

}  // namespace ombrivel
