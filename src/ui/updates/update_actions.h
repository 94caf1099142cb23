#pragma once
// The update flow of the interface, over the host's signed update service.
#include "ui/shell/app.h"

namespace ombrivel {

// At start-up, before the first drawing: what the last attempt left in the settings
// store becomes the screen's state (installed, or the failure, which is kept).
// True when this start is the restart into a freshly installed update.
bool restoreUpdateOutcome(App& app);

// The automatic check, armed once per start-up, except on the restart right after an
// installation: that check could only find the version just installed, and its
// result would replace the confirmation the person is meant to see.
Json automaticUpdateCheckTimer();

}  // namespace ombrivel
