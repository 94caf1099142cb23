#pragma once
// PDFs read through their text layer with Poppler, opened from memory; Poppler
// never runs a document's scripts. Pages that are pictures (a scanner's or a phone
// app's PDF) are drawn and read by French OCR; see pdf_page_raster.h for the rule
// that tells them apart.
#include <string>

#include "intake/ocr_session.h"
#include "intake/reading_control.h"
#include "intake/reading_result.h"

namespace ombrivel {

// The first 20 pages: each page's text items joined by spaces, white space runs
// collapsed, empty pages dropped, pages separated by a blank line; first 20 000
// characters kept. Text layer only: with no text at all, unsupported (a scan).
// Damaged, truncated beyond repair, password-protected files or a PDF without pages:
// failed with a French reason, no page count.
ReadingResult readPdfText(const std::string& bytes);

// The same, with the pages that are pictures read by OCR through `ocr` (and, with
// control.pageWorkers > 1, engines of its own for the other pages read at once).
// Status and quality follow the same rules as for images and text pages: success
// only when whole and 180+ characters. `summary` names an OCR reading:
// "PDF scanné lu par OCR · 12 pages", or for a PDF of both kinds
// "PDF mixte : 1 page lue par OCR sur 2".
// All or nothing: a page too large to draw, a page past control.msPerPage, an OCR
// failure or a cancellation give a failed result with a French reason and no text.
// Scanned pages where OCR finds nothing at all: failed, with the page count.
ReadingResult readPdfText(const std::string& bytes, OcrSession& ocr, const ReadingControl& control = {});

}  // namespace ombrivel
