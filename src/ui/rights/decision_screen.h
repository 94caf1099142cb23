#pragma once
// "Analyse décision MDPH": the rights engine's reading of the open dossier's decisions,
// redrawn from the vault's documents at every drawing. Needs an open vault.
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

Html drawDecisionScreen(const View& v);

}  // namespace ombrivel
