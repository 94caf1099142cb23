/*
 * Turns a text into a self-contained SVG string through libqrencode. The library picks the symbol
 * and returns a matrix with one byte per module; the code then walks that matrix row by row and
 * appends the dark runs to a single path over a white rectangle. A null matrix becomes an
 * exception before any markup is built.
 */
#include "mobile/qr_code.h"

#include <qrencode.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <stdexcept>

namespace ombrivel {
namespace {

// Counted in modules and added on both sides, so a symbol 21 modules wide gives a viewBox of 23.
constexpr int kQuietModules = 1;
constexpr int kPixels = 228;

struct QrFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::string qrCodeSvg(const std::string& text) {
  // Byte mode takes the text as it is (case, braces, quotes) and keeps NUL bytes.
  errno = 0;
  // The size is tested before the cast because the library takes an int length. Version 0 lets it
  // choose the smallest version that fits.
  std::unique_ptr<QRcode, QrFree> code(
      text.size() > static_cast<std::size_t>(INT_MAX)
          ? nullptr
          : QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                              QR_ECLEVEL_M));
  if (!code) {
    // errno was cleared above, so ENOMEM here comes from this call and not from an older failure.
    if (errno == ENOMEM) throw std::runtime_error("Mémoire insuffisante pour dessiner le QR code.");
    if (text.empty()) throw std::runtime_error("Texte vide : aucun QR code à dessiner.");
    throw std::runtime_error("Texte trop long pour un QR code (" + std::to_string(text.size()) + " octets).");
  }
  const int width = code->width;
  const int side = width + 2 * kQuietModules;
  const std::string sideText = std::to_string(side);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + sideText + " " + sideText +
                    "\" width=\"" + std::to_string(kPixels) + "\" height=\"" + std::to_string(kPixels) +
                    "\" shape-rendering=\"crispEdges\" role=\"img\" aria-label=\"QR code de la session locale\">"
                    "<rect width=\"" + sideText + "\" height=\"" + sideText + "\" fill=\"#ffffff\"/>"
                    "<path fill=\"#031b42\" d=\"";
  // One rectangle per horizontal run of dark modules keeps the path short.
  for (int y = 0; y < width; ++y) {
    const unsigned char* row = code->data + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width;) {
      // Only the lowest bit tells dark from light; the library uses the other bits for the
      // module's role.
      if (!(row[x] & 1)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < width && (row[x + run] & 1)) ++run;
      // Seven dark modules from x = 0 on row 0 give "M1 1h7v1h-7z", then x moves on to 7.
      svg += "M" + std::to_string(x + kQuietModules) + " " + std::to_string(y + kQuietModules) + "h" +
             std::to_string(run) + "v1h-" + std::to_string(run) + "z";
      x += run;
    }
  }
  svg += "\"/></svg>";
  return svg;
}

}  // namespace ombrivel
