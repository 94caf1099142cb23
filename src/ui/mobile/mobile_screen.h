#pragma once
// Section `mobile`, drawn with or without an open vault.
#include "ui/shell/action_table.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

Html drawMobileScreen(const View& v);

// Packets pasted, chosen or collected from the phone, the summary sent back, pairing.
void registerMobileActions(ActionTable& table);

}  // namespace ombrivel
