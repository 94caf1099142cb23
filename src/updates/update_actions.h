#pragma once
// The update flow of the interface, over the host's signed update service.
#include "app/app.h"

namespace ombrivel {

// At start-up, before the first drawing: what the last attempt left in the settings
// store becomes the screen's state (installed, or the failure, which is kept).
void restoreUpdateOutcome(App& app);

// The automatic check, armed once per start-up.
Json automaticUpdateCheckTimer();

}  // namespace ombrivel
