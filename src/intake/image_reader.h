#pragma once
// Images (PNG, JPEG, WebP, BMP…) read by French OCR.
#include <string>

#include "intake/ocr_session.h"
#include "intake/reading_result.h"

namespace ombrivel {

// Recognised text trimmed, first 12 000 characters kept. Nothing recognised:
// failed with "Aucun texte lisible détecté dans l'image"; OCR failure: failed with
// its French reason. Otherwise success only when whole and 180+ characters.
ReadingResult readImageText(const std::string& bytes, OcrSession& ocr);

// The rules above applied to an OCR outcome (separate so they can be checked
// without an image for every case).
ReadingResult imageReadingFromOcr(const OcrOutcome& outcome);

}  // namespace ombrivel
