#pragma once
// The outcome of reading one file's text, before the import turns it into a
// document. It says how far the text can be trusted, not only what was read, so
// the classifier and the assessment can tell a read letter from a bare file name.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

struct ReadingResult {
  std::string text;                        // kept text (possibly cut); empty when nothing was read
  OcrStatus status = OcrStatus::not_needed;
  ReadingQuality readingQuality = ReadingQuality::metadata_only;
  std::int64_t extractedChars = 0;         // UTF-16 length of the whole text, before any cut
  std::optional<std::int64_t> pageCount;   // PDFs that could be opened
  std::optional<std::string> error;        // French reason for a cut or a failure
  // How the text was obtained, when it is worth telling ("PDF scanné lu par OCR · 12 pages").
  std::optional<std::string> summary;
};

// A text shorter than this (UTF-16 code units) is too short to trust.
inline constexpr std::size_t kShortTextThreshold = 180;
// Text files and images keep their first 12 000 characters.
inline constexpr std::size_t kTextKeepLimit = 12000;
// PDFs: at most 20 pages read, joined text cut to 20 000 characters.
inline constexpr int kPdfPageLimit = 20;
inline constexpr std::size_t kPdfKeepLimit = 20000;

// Nothing read, with a reason: the shape every reader gives on failure.
ReadingResult failedReading(const std::string& error);

// The optional members are written only when present.
OMBRIVEL_RECORD(ReadingResult, text, status, readingQuality, extractedChars, pageCount, error, summary)

}  // namespace ombrivel
