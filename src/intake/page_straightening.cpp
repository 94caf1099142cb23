#include "intake/page_straightening.h"

#include <allheaders.h>

#include <cmath>

namespace ombrivel {

namespace {

constexpr l_int32 kInkLevel = 160;           // grey below this is ink
constexpr l_float32 kLeastConfidence = 3.0f;  // Leptonica's own bar for trusting an angle
constexpr l_float32 kLeastAngle = 0.1f;       // below this a turn only blurs the letters

}  // namespace

PixPtr turnClockwise(Pix* image, int degrees) {
  const int quarters = ((degrees % 360) + 360) % 360 / 90;
  if (degrees % 90 != 0 || quarters == 0) return PixPtr(pixCopy(nullptr, image));
  return PixPtr(pixRotateOrth(image, quarters));
}

Deskewed deskewPage(Pix* image) {
  Deskewed out;
  // The skew is measured on a black-and-white copy: lines of text are where the black
  // lines up. Leptonica's own deskew binarises at a darker level, where the grain of a
  // scan and the grey of a photo leave it unsure of angles it finds rightly here.
  PixPtr gray(pixConvertTo8(image, 0));
  PixPtr binary(gray ? pixConvertTo1(gray.get(), kInkLevel) : nullptr);
  l_float32 angle = 0, confidence = 0;
  if (!binary || pixFindSkew(binary.get(), &angle, &confidence) != 0 || confidence < kLeastConfidence ||
      std::fabs(angle) < kLeastAngle) {
    out.image.reset(pixCopy(nullptr, image));
    return out;
  }
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  out.image.reset(pixRotate(gray.get(), static_cast<l_float32>(angle * kRadiansPerDegree), L_ROTATE_AREA_MAP,
                            L_BRING_IN_WHITE, 0, 0));
  if (!out.image) {
    out.image.reset(pixCopy(nullptr, image));
    return out;
  }
  out.degrees = angle;
  return out;
}

}  // namespace ombrivel
