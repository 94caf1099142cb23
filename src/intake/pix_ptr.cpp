/*
 * Gives an owned Leptonica image back through pixDestroy when its PixPtr ends.
 */
#include "intake/pix_ptr.h"

#include <allheaders.h>

namespace ombrivel {

void PixDeleter::operator()(Pix* p) const { pixDestroy(&p); }

}  // namespace ombrivel
