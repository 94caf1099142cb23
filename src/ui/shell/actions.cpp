/*
 * Turns a download into an effect that carries its whole content to the page.
 */
#include "ui/shell/actions.h"

#include "exports/downloads.h"

namespace ombrivel {

void offerDownload(App& app, const Download& d) {
  app.addEffect(Json{{"type", "download"}, {"fileName", d.fileName}, {"mediaType", d.mediaType}, {"content", d.content}});
}

}  // namespace ombrivel
