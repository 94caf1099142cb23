#pragma once
// The orientation a camera wrote in a photo's EXIF data. Phones store the picture as
// the sensor saw it and only note "turn it 90°" beside it; Leptonica's JPEG reader
// ignores that note, so a photo taken upright would reach the OCR lying on its side.
#include <string>

#include "intake/pix_ptr.h"

namespace ombrivel {

// The EXIF orientation (1 to 8, as the EXIF standard numbers them) of an encoded
// image; 1 (as stored) when there is no EXIF block, no tag or an out-of-range value.
int exifOrientation(const std::string& imageBytes);

// The picture as the camera meant it to be seen: turned and/or mirrored according
// to `orientation`; a copy of `image` for 1 or any unknown value.
PixPtr applyExifOrientation(Pix* image, int orientation);

}  // namespace ombrivel
