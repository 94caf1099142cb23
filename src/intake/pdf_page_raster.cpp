/*
 * Decides which PDF pages go to OCR and draws them as 8-bit grey Leptonica images. A page is
 * judged by how densely its text layer fills it; a plan then picks the highest resolution the
 * pixel budget allows, and the page is rendered at it. Nothing is kept between calls, and a
 * refusal is an empty plan or a null image, so callers must check both.
 */
#include "intake/pdf_page_raster.h"

#include <allheaders.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>

namespace ombrivel {

namespace {

constexpr double kSquareCmPerPoint2 = (2.54 / 72.0) * (2.54 / 72.0);
constexpr double kSquareCmPerCharacter = 10.0;

}  // namespace

bool pageNeedsOcr(std::size_t textLayerChars, double widthPoints, double heightPoints) {
  // Negative sizes count as zero, and a page without area never needs OCR. A page of 200 × 200
  // points is about 49.8 cm², so 4 characters send it to OCR and 5 don't.
  const double areaCm2 = std::max(0.0, widthPoints) * std::max(0.0, heightPoints) * kSquareCmPerPoint2;
  return static_cast<double>(textLayerChars) < areaCm2 / kSquareCmPerCharacter;
}

std::optional<RasterPlan> planPageRaster(double widthPoints, double heightPoints) {
  // The negated comparisons also refuse NaN, which a plain "<= 0" would let through.
  if (!(widthPoints > 0) || !(heightPoints > 0)) return std::nullopt;
  const double inches2 = (widthPoints / 72.0) * (heightPoints / 72.0);
  // A4 would fit the budget at about 508 dpi and is capped at 300; 2000 × 2000 points gets about
  // 180; 3000 × 3000 would get 120 and is refused.
  double dpi = std::min<double>(kOcrDpi, std::sqrt(static_cast<double>(kOcrPagePixels) / inches2));
  if (dpi < kLeastOcrDpi) return std::nullopt;
  RasterPlan plan;
  plan.dpi = dpi;
  plan.width = std::max(1, static_cast<int>(widthPoints / 72.0 * dpi));
  plan.height = std::max(1, static_cast<int>(heightPoints / 72.0 * dpi));
  return plan;
}

PixPtr renderPageForOcr(const poppler::page& page, const RasterPlan& plan) {
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_paper_color(0xffffffff);
  poppler::image image = renderer.render_page(&page, plan.dpi, plan.dpi);
  // Poppler works out the pixel size itself from the resolution, so it is checked again, with a
  // tenth of slack over the budget.
  if (!image.is_valid() || image.width() <= 0 || image.height() <= 0 ||
      static_cast<long long>(image.width()) * image.height() > kOcrPagePixels * 11 / 10)
    return nullptr;

  const int width = image.width(), height = image.height();
  PixPtr pix(pixCreate(width, height, 8));
  if (!pix) return nullptr;
  const int dpi = static_cast<int>(std::lround(plan.dpi));
  pixSetResolution(pix.get(), dpi, dpi);  // Tesseract sizes its text from it
  l_uint32* data = pixGetData(pix.get());
  const int wpl = pixGetWpl(pix.get());
  const auto* source = reinterpret_cast<const unsigned char*>(image.const_data());
  const int stride = image.bytes_per_row();
  if (image.format() == poppler::image::format_gray8) {
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = source + static_cast<std::ptrdiff_t>(y) * stride;
      l_uint32* line = data + static_cast<std::ptrdiff_t>(y) * wpl;
      // The macro places the byte where Leptonica expects it inside its 32-bit words; on a
      // little-endian machine a plain row copy would scramble the pixels.
      for (int x = 0; x < width; ++x) SET_DATA_BYTE(line, x, row[x]);
    }
  } else if (image.format() == poppler::image::format_argb32 || image.format() == poppler::image::format_rgb24 ||
             image.format() == poppler::image::format_bgr24) {
    // Older Poppler builds draw in colour whatever was asked: grey from the green,
    // which carries most of a page's contrast.
    const int bytes = image.format() == poppler::image::format_argb32 ? 4 : 3;
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = source + static_cast<std::ptrdiff_t>(y) * stride;
      l_uint32* line = data + static_cast<std::ptrdiff_t>(y) * wpl;
      // Green is byte 1 in all three layouts: second of four in little-endian argb32, the middle
      // of three in the others.
      for (int x = 0; x < width; ++x) SET_DATA_BYTE(line, x, row[x * bytes + 1]);
    }
  } else {
    return nullptr;
  }
  return pix;
}

}  // namespace ombrivel
