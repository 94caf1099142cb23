#pragma once
// Putting a scanned page straight before it is read. A page fed upside down or
// sideways reads as noise, and even 2° of skew breaks Tesseract's lines into
// fragments; both are common with sheet-fed scanners and phone scans.
#include "intake/pix_ptr.h"

namespace ombrivel {

// `image` turned clockwise by a multiple of 90 degrees (other values: a copy).
PixPtr turnClockwise(Pix* image, int degrees);

struct Deskewed {
  PixPtr image;
  double degrees = 0;  // the rotation applied (0 when the page was already straight)
};

// Small skew (up to 7° either way) found on the page's text lines (Leptonica's
// sweep-and-search) and undone when Leptonica is confident of it; the page comes back
// in 8-bit grey then, otherwise as it was.
Deskewed deskewPage(Pix* image);

}  // namespace ombrivel
