#include "intake/exif_orientation.h"

#include <allheaders.h>
#include <libexif/exif-data.h>

namespace ombrivel {

int exifOrientation(const std::string& imageBytes) {
  if (imageBytes.empty()) return 1;
  ExifData* data =
      exif_data_new_from_data(reinterpret_cast<const unsigned char*>(imageBytes.data()),
                              static_cast<unsigned int>(imageBytes.size()));
  if (!data) return 1;
  int orientation = 1;
  if (ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
      entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
    if (value >= 1 && value <= 8) orientation = value;
  }
  exif_data_unref(data);
  return orientation;
}

PixPtr applyExifOrientation(Pix* image, int orientation) {
  // The tag says how the stored picture must be turned to be seen upright:
  // 3 half a turn, 6 a quarter clockwise, 8 a quarter anticlockwise; 2, 4, 5 and 7
  // are the same with a mirror (front cameras).
  switch (orientation) {
    case 2: return PixPtr(pixFlipLR(nullptr, image));
    case 3: return PixPtr(pixRotateOrth(image, 2));
    case 4: return PixPtr(pixFlipTB(nullptr, image));
    case 5: {
      PixPtr turned(pixRotateOrth(image, 1));
      return PixPtr(turned ? pixFlipLR(nullptr, turned.get()) : nullptr);
    }
    case 6: return PixPtr(pixRotateOrth(image, 1));
    case 7: {
      PixPtr turned(pixRotateOrth(image, 3));
      return PixPtr(turned ? pixFlipLR(nullptr, turned.get()) : nullptr);
    }
    case 8: return PixPtr(pixRotateOrth(image, 3));
    default: return PixPtr(pixCopy(nullptr, image));
  }
}

}  // namespace ombrivel
