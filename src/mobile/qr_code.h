#pragma once
// QR codes drawn as SVG markup for the page, so the phone can scan a pairing session
// straight off the screen.
#include <string>

namespace ombrivel {

// `text` as a QR code (byte mode, error correction level M, the smallest version that
// holds it) with a quiet zone of one module: an SVG 228 pixels square, dark modules
// #031b42 on white. Throws std::runtime_error with a French sentence when the text is
// too long for a QR code.
std::string qrCodeSvg(const std::string& text);

}  // namespace ombrivel
