#pragma once
// The static guidance pages, the help and the settings: drawn with or without a vault
// open.
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

Html drawPrivacyScreen(const View& v);
Html drawLimitsScreen(const View& v);
Html drawGuideScreen(const View& v);
Html drawAboutScreen(const View& v);
Html drawChecklistScreen(const View& v);
Html drawHelpScreen(const View& v);
Html drawSettingsScreen(const View& v);

}  // namespace ombrivel
