/*
 * Draws the updates section from the update information held in the state, which it reads and does
 * not change. The status chosen by the update actions decides which buttons appear and how the
 * notice is coloured, while the other fields are shown when they are filled. Two panels stand side
 * by side, one to act and one to follow the state, above a panel of fixed explanations. Clicks
 * leave through action names, and the result comes back as new information at the next drawing.
 */
#include "ui/updates/updates_screen.h"

#include "core/french_date.h"
#include "core/unicode.h"
#include "core/version.h"
#include "updates/installer_name.h"
#include "updates/update_flow.h"

namespace ombrivel {
namespace {

// The action must be a name registered in the action table, for it is all that links the button to
// its code.
void button(Html& h, const std::string& label, const std::string& action, const std::string& cls = "btn") {
  h.open("button", {{"type", "button"}, {"class", cls}, {"data-action", action}});
  h.text(label);
  h.close("button");
}

void drawIntroPanel(Html& h, const Json& info) {
  const std::string status = jsonText(info, "status");
  const bool lab = updateChannel(kAppVersion) == "lab";
  h.open("section", {{"class", "panel"}});
  h.el("p", "Mises à jour", {{"class", "eyebrow"}});
  h.el("h2", "Mise à jour directe et signée.");
  h.el("p", std::string("Version installée : ") + kAppVersion);
  h.el("p", std::string("Canal actif : ") + (lab ? "lab automatique" : "stable contrôlé"));
  h.open("p", {{"class", "notice"}});
  h.el("strong", "Principe :");
  h.text(" Ombrivel lit le manifeste signé publié sur le site Tamsere, télécharge l'artefact de votre plateforme, "
         "vérifie sa signature avec la clé intégrée au logiciel, remplace l'application en une seule étape puis "
         "redémarre.");
  h.close("p");
  h.open("div", {{"class", "actions"}});
  button(h, status == "checking" ? "Vérification..." : "Vérifier les mises à jour", "checkForUpdates");
  // On the lab channel "available" shows no install button, because the check starts the
  // installation itself. After an error only the postpone button is added; the check button,
  // always present, is the way to try again.
  if (status == "available" && !lab) {
    button(h, "Installer maintenant", "installUpdate");
    button(h, "Plus tard", "postponeUpdate", "btn ghost");
  } else if (status == "error") {
    button(h, "Plus tard", "postponeUpdate", "btn ghost");
  }
  h.close("div");
  h.close("section");
}

void drawStatePanel(Html& h, const Json& info) {
  const std::string status = jsonText(info, "status");
  std::string cls = "notice";
  // The extra class adds to "notice": "downloading" gives "notice warning" and "error" gives
  // "notice danger", while "idle", "checking", "current" and "installed" keep the plain one.
  if (status == "available" || status == "downloading" || status == "installing") cls += " warning";
  if (status == "error") cls += " danger";
  h.open("section", {{"class", "panel"}, {"id", "update-state"}});
  h.el("h2", "État de la vérification");
  h.open("div", {{"class", cls}, {"role", "status"}});
  const std::string latest = jsonText(info, "latestVersion");
  // A check that found no update, or failed, sets no latest version, so the heading falls back to
  // a neutral word.
  h.el("strong", latest.empty() ? "Statut" : "Version disponible : " + latest);
  h.el("p", jsonText(info, "message"));
  if (!jsonText(info, "currentVersion").empty()) h.el("p", "Version détectée : " + jsonText(info, "currentVersion"));
  if (!jsonText(info, "channel").empty()) h.el("p", "Canal : " + jsonText(info, "channel"));
  // The line is left out when there is no progress to tell, so the element with this id exists
  // only at times.
  const std::string progress = progressLine(info);
  if (!progress.empty()) h.el("p", progress, {{"id", "update-progress"}});
  const std::string checked = jsonText(info, "checkedAt");
  if (!checked.empty()) h.el("p", "Vérifié le " + frenchDateTime(checked));
  h.close("div");
  const std::string notes = jsonText(info, "notes");
  if (!notes.empty()) {
    h.el("h3", "Notes de version :");
    // Long notes are cut at 3500 UTF-16 units to keep the panel readable; the state keeps the full
    // text.
    h.el("pre", utf16Prefix(notes, 3500), {{"class", "release-notes"}});
  }
  h.close("section");
}

// Takes no information because its text is the same in every state; the folder name comes from a
// shared constant, so the advice follows it if it changes.
void drawSafetyPanel(Html& h) {
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Sécurité");
  h.open("ul", {{"class", "check-list"}});
  for (const char* line : {"mise à jour automatique signée cryptographiquement.",
                           "Clé privée conservée hors dépôt et hors site public.",
                           "Signature de l'artefact vérifiée avant installation.",
                           "Aucune version identique ou plus ancienne n'est installée automatiquement.",
                           "En cas d'échec, la version actuelle continue de fonctionner."})
    h.el("li", line);
  h.close("ul");
  h.open("p", {{"class", "notice"}});
  h.el("strong", "Note Windows :");
  h.text(" sur les versions lab, Windows SmartScreen peut afficher un avertissement car l'éditeur n'est pas encore "
         "signé par certificat public Microsoft. La signature de mise à jour Ombrivel reste vérifiée avant "
         "installation.");
  h.close("p");
  h.open("p");
  h.text("Si un installateur doit être récupéré manuellement, Ombrivel privilégie un dossier facile à retrouver sur "
         "le Bureau : ");
  h.el("strong", kUpdateDownloadFolder);
  h.close("p");
  h.el("p", "Aucune donnée médicale, OCR ou document n'est envoyée pour vérifier une mise à jour.");
  h.close("section");
}

}  // namespace

// The safety panel comes after the grid is closed, which gives it the full width below the other
// two.
Html drawUpdatesScreen(const View& v) {
  const Json& info = v.state.updateInfo;
  Html h;
  h.open("div", {{"class", "grid two"}});
  drawIntroPanel(h, info);
  drawStatePanel(h, info);
  h.close("div");
  drawSafetyPanel(h);
  return h;
}

}  // namespace ombrivel
