#pragma once
// The static guidance pages: drawn the same with or without a vault open.
#include "app/html.h"
#include "app/view.h"

namespace ombrivel {

Html drawPrivacyScreen(const View& v);
Html drawLimitsScreen(const View& v);
Html drawGuideScreen(const View& v);
Html drawAboutScreen(const View& v);
Html drawChecklistScreen(const View& v);

}  // namespace ombrivel
