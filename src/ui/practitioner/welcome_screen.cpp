// The professional welcome's own panels (no vault open). Every figure here is a fixed
// illustration, so the product can be shown without any real dossier.
#include <string>

#include "analysis/assessment.h"
#include "ui/practitioner/dashboard_screens.h"
#include "ui/vault/vault_screens.h"
#include "ui/practitioner/dashboard_blocks.h"
#include "practitioner/dashboard_tables.h"
#include "rights/pre_evaluation.h"

namespace ombrivel {
namespace {

// Draws the professional home page for when no vault is open, from fixed tables and an empty
// dossier. drawProWelcome sets the page order, mixing the panels built here with the blocks shared
// with the dashboard, and ends with the vault form. The view is used only for the role choice, the
// vault heading and the form, so the figures do not depend on it. Two small helpers turn numbers
// into SVG attributes for the charts.
void head(Html& h, const std::string& eyebrow, const std::string& title) {
  h.el("p", eyebrow, {{"class", "eyebrow"}});
  h.el("h2", title);
}

// A horizontal bar as SVG attributes (the page's security policy forbids inline
// styles); the percentage is also written as text beside it.
Html bar(int percent) {
  Html h;
  // The viewBox is 100 units wide, so the percentage is the width as it stands: 45 fills from 0 to
  // 45 on a track of 100. Nothing clamps it, so callers must pass 0 to 100.
  const std::string width = std::to_string(percent);
  // "none" lets the bar stretch to whatever box the stylesheet gives it, instead of keeping the
  // 100 by 8 proportions.
  h.open("svg", {{"class", "chart-bar"}, {"viewBox", "0 0 100 8"}, {"preserveAspectRatio", "none"},
                 {"aria-hidden", "true"}, {"focusable", "false"}});
  // The track has to come before the fill, since SVG paints later shapes over earlier ones.
  h.open("rect", {{"class", "chart-track"}, {"x", "0"}, {"y", "0"}, {"width", "100"}, {"height", "8"}, {"rx", "4"}})
      .close("rect");
  h.open("rect", {{"class", "chart-fill"}, {"x", "0"}, {"y", "0"}, {"width", width}, {"height", "8"}, {"rx", "4"}})
      .close("rect");
  h.close("svg");
  return h;
}

Html sparkline(const std::vector<int>& points) {
  std::string coords;
  // Spreads the points over 100 units in whole steps. The size test avoids dividing by zero for a
  // single point, which then sits at x 0. Integer division rounds down: seven points give a step
  // of 16, so the last one lands at 96, not 100.
  const int step = points.size() > 1 ? 100 / static_cast<int>(points.size() - 1) : 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i) coords += " ";
    // SVG's y axis points down, so the value is subtracted from the 40-unit height. A value of 0
    // gives 40, 50 gives 22 and 100 gives 4, which leaves room above the peak for the stroke.
    // Values are expected between 0 and 100; multiplying before dividing keeps the integer result
    // from collapsing to 0.
    coords += std::to_string(static_cast<int>(i) * step) + "," + std::to_string(40 - points[i] * 36 / 100);
  }
  Html h;
  h.open("svg", {{"class", "sparkline"}, {"viewBox", "0 0 100 40"}, {"aria-hidden", "true"}, {"focusable", "false"}});
  h.open("polyline", {{"points", coords}, {"fill", "none"}, {"stroke", "currentColor"}, {"stroke-width", "2"}})
      .close("polyline");
  h.close("svg");
  return h;
}

}  // namespace

Html drawProLandingPanel() {
  Html h;
  h.open("section", {{"class", "panel pro-landing"}});
  head(h, "Ombrivel Pro", "Un accueil professionnel avant le coffre");
  h.el("p",
       "La version Pro est pensée pour lire des dossiers, repérer les urgences, préparer les relances et produire des "
       "synthèses prudentes.");
  h.open("div", {{"class", "actions"}});
  h.el("button", "Lancer la présentation Pro",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "startProPresentation"}});
  h.el("button", "Dossier de démonstration", {{"type", "button"}, {"class", "btn"}, {"data-action", "loadDemo"}});
  h.close("div");
  h.open("div", {{"class", "tile-grid"}});
  for (const auto& o : welcomeOutputs()) {
    h.open("div", {{"class", "info-tile"}});
    h.el("h3", o.title).el("p", o.text);
    h.close("div");
  }
  h.close("div");
  h.el("p",
       "Les chiffres affichés ici sont fictifs et servent uniquement à présenter le fonctionnement sans donnée "
       "sensible.",
       {{"class", "note"}});
  h.close("section");
  return h;
}

Html drawWelcomeAlertsPanel() {
  Html h;
  h.open("section", {{"class", "panel"}});
  // Builds the panel head by hand: head() writes only eyebrow and title, so the inner div is
  // needed to group them beside the badge.
  h.open("div", {{"class", "panel-head"}});
  h.open("div");
  head(h, "Alertes intelligentes", "Priorités à traiter");
  h.close("div");
  h.el("span", "données fictives", {{"class", "pill blue"}});
  h.close("div");
  for (const auto& a : welcomeAlerts()) {
    // The class suffix is the enum's text, so a change to what toString returns would also break
    // the link with the "level-" styles.
    h.open("div", {{"class", "alert-item level-" + toString(a.level)}});
    h.el("strong", a.title).el("p", a.text);
    h.close("div");
  }
  h.close("section");
  return h;
}

Html drawWelcomeCharts() {
  Html h;
  h.open("div", {{"class", "grid three welcome-charts"}});

  h.open("section", {{"class", "panel"}});
  head(h, "Répartition", "Dossiers par type");
  h.open("ul", {{"class", "chart-bars"}});
  for (const auto& b : welcomeTypeBars()) {
    h.open("li");
    h.el("span", b.label, {{"class", "chart-label"}});
    // The same percentage feeds the bar and the text after it. The SVG is hidden from assistive
    // technology, so the text is what a screen reader gets.
    h.raw(bar(b.percent));
    h.el("span", std::to_string(b.percent) + " %", {{"class", "chart-value"}});
    h.close("li");
  }
  h.close("ul");
  h.el("p", "MDPH, CPAM, aidants.", {{"class", "note"}});
  h.close("section");

  h.open("section", {{"class", "panel"}});
  head(h, "Certificats médicaux", "Pièces à renforcer");
  h.open("ul", {{"class", "certificate-counts"}});
  for (const auto& c : welcomeCertificateCounts()) {
    h.open("li");
    h.el("strong", std::to_string(c.count), {{"class", "big-number"}}).text(" ").el("span", c.label);
    h.close("li");
  }
  h.close("ul");
  // Opens the forms section; the certificate assistant itself is not built yet.
  h.el("button", "Ouvrir l'assistant", {{"type", "button"}, {"class", "btn"}, {"data-section", "certificate"}});
  h.el("p", "Distance de marche, station debout, aides techniques et limitations à préciser.", {{"class", "note"}});
  h.close("section");

  h.open("section", {{"class", "panel"}});
  head(h, "Activité", "Semaine cabinet");
  h.raw(sparkline(welcomeWeekSparkline()));
  h.el("p", "Imports, synthèses et exports fictifs.", {{"class", "note"}});
  h.close("section");

  h.close("div");
  return h;
}

// No vault open in the pro role: the welcome panels, with the vault card at the foot.
Html drawProWelcome(const View& v) {
  // A new, empty professional vault: the welcome must never read a real dossier.
  Vault fictitious;
  // Set before scoring, so that the score and the rights leads are both computed for a
  // professional vault.
  fictitious.role = Role::pro;
  const DossierScore emptyScore = dossierScore(fictitious);
  Html h;
  // The role question appears only while no role has been stored, above everything else on the
  // page.
  if (!v.state.roleStored) h.raw(drawRoleChoice(v));
  h.raw(drawCabinetBar("Mode présentation"));
  h.raw(drawKeyFigures(welcomeKeyFigures()));
  h.raw(drawPriorityAction());
  // The leads and the flow steps both start from the one empty score, so the panel is consistent
  // with itself. It runs the same rules as the dashboard, just on a dossier with no content.
  h.raw(drawRightsPreEvaluationPanel(preEvaluateRights(fictitious, emptyScore.missing), emptyScore));
  h.raw(drawSignalCards());
  h.open("div", {{"class", "grid two"}});
  h.raw(drawProLandingPanel());
  h.raw(drawLiveAnalysisPanel());
  h.close("div");
  h.open("div", {{"class", "grid two"}});
  h.raw(drawWelcomeAlertsPanel());
  h.raw(drawRecentActivityPanel());
  h.close("div");
  h.raw(drawWelcomeCharts());
  h.open("div", {{"class", "grid two-one"}});
  h.open("section", {{"class", "panel vault-panel"}});
  h.el("p", "Coffre local sécurisé", {{"class", "eyebrow"}});
  // Only the heading depends on this test here; the form below receives the whole view.
  h.el("h2", v.storedVault ? "Déverrouiller le coffre du cabinet" : "Créer le coffre local du cabinet");
  h.el("p", "Le coffre reste indispensable, mais il n'est plus la page d'accueil visuelle du mode Pro.");
  h.raw(drawVaultForm(v));
  h.close("section");
  h.open("aside", {{"class", "panel"}});
  h.el("h3", "Garde-fous Pro");
  h.open("ul", {{"class", "check-list"}});
  for (const char* line : {"Données fictives en présentation.", "Stockage local uniquement en V1 lab.",
                           "Aucune promesse d'accord, d'aide ou de résultat.",
                           "Ombrivel aide à prioriser et relire, pas à décider à la place d'un professionnel."})
    h.el("li", line);
  h.close("ul").close("aside");
  h.close("div");
  return h;
}

}  // namespace ombrivel
