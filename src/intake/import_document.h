#pragma once
// The document an import creates from one accepted file. The classifier judges the
// text it is given; the import adds its own caution when that text is incomplete
// (lower confidence, a note, an action, needsReview), so that a scan known only by
// its name is never presented as confidently as a letter that was read.
#include "analysis/classifier.h"
#include "core/records.h"
#include "intake/file_input.h"
#include "intake/ocr_session.h"
#include "intake/reading_control.h"
#include "intake/reading_result.h"

namespace ombrivel {

// Incomplete reading: status other than success, or quality other than complete.
bool isIncompleteReading(const ReadingResult& reading);

// The classifier's confidence minus 0.12, rounded to two decimals, at least 0.18.
double lowerConfidenceForIncompleteReading(double confidence);

// Pure assembly: fresh id, the current time as addedAt, the date found in the
// name and text, the classification, and the reading fields. How the text was read
// (the reading's summary, e.g. "PDF scanné lu par OCR · 12 pages") is a note of its own.
DossierDocument buildImportedDocument(const FileInput& file, const ReadingResult& reading,
                                      const Classification& classification);

// Reads the file (images through `ocr`), classifies it from its name, media type,
// size and text, and builds the document. Never fails: an unreadable file still
// gives a document, marked for review.
DossierDocument readAndClassifyFile(const FileInput& file, OcrSession& ocr, const ReadingControl& control = {});

}  // namespace ombrivel
