#pragma once
// Which PDF pages are pictures to be read by OCR, and how they are turned into
// pixels for it.
//
// The rule: a page is read by OCR when its text layer holds fewer than one character
// per 10 cm² of page (62.4 on an A4 page). A scanner's PDF has no text at all, a phone
// app's often a stamp or a page number; a typed letter has well over a thousand.
// The reader keeps the text layer when the OCR finds less, so a short page that was
// typed loses nothing.
#include <cstddef>
#include <optional>

#include "intake/pix_ptr.h"

namespace poppler {
class page;
}

namespace ombrivel {

// Page sizes in PDF points (1/72 inch).
bool pageNeedsOcr(std::size_t textLayerChars, double widthPoints, double heightPoints);

// 300 dpi, the resolution Tesseract is trained for; a page larger than A3 is drawn
// at a lower resolution so that it stays under 25 million pixels, but never below
// 150 dpi, where letters are too small to read: such a page has no plan.
inline constexpr int kOcrDpi = 300;
inline constexpr int kLeastOcrDpi = 150;
inline constexpr long long kOcrPagePixels = 25'000'000;

struct RasterPlan {
  double dpi = kOcrDpi;
  int width = 0;
  int height = 0;
};
std::optional<RasterPlan> planPageRaster(double widthPoints, double heightPoints);

// The page drawn in 8-bit grey on white at the plan's resolution; null when Poppler
// cannot draw it.
PixPtr renderPageForOcr(const poppler::page& page, const RasterPlan& plan);

}  // namespace ombrivel
