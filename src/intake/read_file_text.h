#pragma once
// Reads the text of one offered file with the first reader that applies:
// plain text (text/… or .txt/.md), image (image/… except GIF) by French OCR,
// PDF (.pdf or application/pdf) by its text layer and OCR for its pictures; anything else is not read
// (not_needed). Never fails: every error becomes a `failed` result.
#include "intake/file_input.h"
#include "intake/ocr_session.h"
#include "intake/reading_control.h"
#include "intake/reading_result.h"

namespace ombrivel {

// Images and the pictures in PDFs use `ocr`, whose French model stays loaded for the
// rest of the batch; `control` reports a PDF's pages and may stop it.
ReadingResult readFileText(const FileInput& file, OcrSession& ocr, const ReadingControl& control = {});

// One-off reading: a session of its own, released on return.
ReadingResult readFileText(const FileInput& file);

}  // namespace ombrivel
