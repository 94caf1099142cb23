#pragma once
// Section `import`: the file chooser, the drop zone and the last import's report; its
// actions read, check and import the chosen files.
#include "ui/shell/action_table.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

Html drawImportScreen(const View& v);

void registerImportActions(ActionTable& table);

}  // namespace ombrivel
