#pragma once
// Section `mobile`, drawn with or without an open vault.
#include "app/html.h"
#include "app/view.h"

namespace ombrivel {

Html drawMobileScreen(const View& v);

}  // namespace ombrivel
