#pragma once
// Leptonica images owned the C++ way, so that every early return frees its pages
// (a page rendered at 300 dpi is some 9 MB).
#include <memory>

struct Pix;

namespace ombrivel {

struct PixDeleter {
  void operator()(Pix* p) const;
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

}  // namespace ombrivel
