#pragma once
// Section `updates`: the installed version, the state of the last check or
// installation, and what makes an update safe. Usable without a vault.
#include "ui/shell/action_table.h"
#include "ui/shell/view.h"

namespace ombrivel {

Html drawUpdatesScreen(const View& v);

void registerUpdateActions(ActionTable& table);

}  // namespace ombrivel
