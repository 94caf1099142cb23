#pragma once
// The professional role's home: the dashboard with a vault open, the welcome without.
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

Html drawProDashboard(const View& v);
Html drawProWelcome(const View& v);

}  // namespace ombrivel
