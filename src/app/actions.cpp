#include "app/actions.h"

#include "exports/downloads.h"

namespace ombrivel {

ActionTable allActions() {
  ActionTable t;
  registerRoleActions(t);
  registerVaultActions(t);
  registerNavigationActions(t);
  registerRightsActions(t);
  return t;
}

void offerDownload(App& app, const Download& d) {
  app.addEffect(Json{{"type", "download"}, {"fileName", d.fileName}, {"mediaType", d.mediaType}, {"content", d.content}});
}

void registerNavigationActions(ActionTable& t) {
  t["loadDemo"] = [](App& app, const Json&) {
    app.ui().alert("Le mode démonstration n'est pas encore disponible dans cette version.");
  };
  t["leaveDemo"] = [](App& app, const Json&) {
    app.ui().alert("Le mode démonstration n'est pas encore disponible dans cette version.");
  };
  t["reviewDocument"] = [](App& app, const Json&) {
    app.ui().alert("La relecture du texte d'un document arrive avec l'import des documents.");
  };
}

}  // namespace ombrivel
