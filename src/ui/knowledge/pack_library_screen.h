#pragma once
// "Référentiel droits & aides": the local search of the guidance packs on the left,
// the pack in detail on the right. Public: it works with no vault open.
#include <vector>

#include "ui/shell/action_table.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"
#include "knowledge/packs.h"
#include "knowledge/search.h"

namespace ombrivel {

// The packs the screen shows and searches. The application uses the compiled-in base;
// a test may pass a hand-made one to see how the screen treats its texts.
struct PackLibrary {
  const std::vector<PackView>& views;  // base order
  const PackSearchIndex& index;
};
const PackLibrary& compiledPackLibrary();

Html drawRightsScreen(const View& v);
Html drawRightsScreen(const View& v, const PackLibrary& library);

// The search, the quick queries, opening a pack and marking the dossier with it.
void registerRightsActions(ActionTable& table);

}  // namespace ombrivel
