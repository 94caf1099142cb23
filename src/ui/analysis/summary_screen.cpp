// "Solidité du dossier" and "Alertes IA": the readiness to share, the quick diagnosis,
// what to prepare, contradictions and reading reliability; then the assessment's alerts.
#include <algorithm>

#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "ui/analysis/dossier_screens.h"
#include "core/text/ocr_repair.h"
#include "analysis/action_plan.h"
#include "ui/rights/appeal_deadlines.h"
#include "ui/shell/long_list.h"

namespace ombrivel {
namespace {

// Draws the solidity summary and the alerts list, each an empty fragment when no vault is open.
// The summary gets the score from dossierScoreOf and passes it to shareReadiness, whose result
// feeds the status card, the quick diagnosis, the contradictions and the reading reliability.
// Results that cost a pass over the vault go through View::derived under their own keys. The
// alerts screen treats appeal deadlines and the assessment's alerts as one sequence, shown in
// batches.
std::string readinessColour(ShareReadinessLevel level) {
  switch (level) {
    case ShareReadinessLevel::complete: return "green";
    case ShareReadinessLevel::partial:
    case ShareReadinessLevel::review: return "orange";
    // A fragile level leaves the switch for the final red, as would a value outside the
    // enumeration. Without a default label, compilers that check enum switches can report a level
    // added later.
    case ShareReadinessLevel::fragile: break;
  }
  return "red";
}

// The word returned is used as a class on the reliability pill, so a new colour here needs a style
// to match.
std::string riskColour(ReadingRiskLevel level) {
  switch (level) {
    case ReadingRiskLevel::ok: return "green";
    case ReadingRiskLevel::review: return "orange";
    case ReadingRiskLevel::fragile: break;
  }
  return "red";
}

// miniList draws nothing for an empty list, so the sentence given here is what keeps the panel
// from showing a bare title.
void listOrEmpty(Html& h, const std::vector<std::string>& items, const std::string& empty) {
  if (items.empty())
    h.el("p", empty, {{"class", "empty"}});
  else
    h.raw(miniList(items));
}

// Both conditions must hold: a document whose OCR succeeded but whose quality is not complete is
// left out. With three documents, one successful and complete, one successful but not complete and
// one not successful, the result is 1.
int documentsReadCompletely(const Vault& vault) {
  int n = 0;
  for (const auto& d : vault.documents)
    if (d.ocrStatus == OcrStatus::success && d.readingQuality == ReadingQuality::complete) ++n;
  return n;
}

}  // namespace

Html drawSummaryScreen(const View& v) {
  Html h;
  if (!v.state.vault) return h;
  const Vault& vault = *v.state.vault;
  const DossierScore& score = dossierScoreOf(v);
  const ShareReadiness& readiness = v.derived("shareReadiness", [&] { return shareReadiness(vault, score); });

  // The readiness level colours both the card and the number, whatever the number is: 80/100 at
  // the partial level is still orange.
  const std::string colour = readinessColour(readiness.level);
  h.open("section", {{"class", "panel status-card status-" + colour}});
  h.el("p", "Solidité du dossier", {{"class", "eyebrow"}});
  h.el("h2", readiness.label);
  // This is defensibilityScore, not the score.score of the home card, so the two screens can show
  // different figures for one dossier.
  h.el("p", std::to_string(score.defensibilityScore) + "/100", {{"class", "big-number pill " + colour}});
  h.el("p", readiness.detail);
  h.el("p", "Lecture prudente : ce score aide à préparer un dossier, il ne garantit aucune décision.",
       {{"class", "note"}});
  h.close("section");

  h.open("section", {{"class", "panel"}});
  h.el("h2", "Diagnostic rapide");
  // The first two counts come from separate computations, so they need not add up to the number of
  // documents.
  h.raw(miniList({"Documents lus complètement : " + std::to_string(v.derived("readCompletely", [&] { return documentsReadCompletely(vault); })),
                  "Documents à relire ou incomplets : " + std::to_string(readiness.documentsToReview.size()),
                  "Fiabilité lecture : " + readiness.readingRisk.label,
                  "Contradictions détectées : " + std::to_string(readiness.contradictions.size()),
                  "Points à compléter : " + std::to_string(score.missing.size())}));
  h.close("section");

  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Pièces / points à préparer");
  // Only the first eight points are listed, while the diagnosis above counts them all: with 11
  // missing it says 11 and this list shows 8. The minimum also keeps the end iterator in range, so
  // 3 points give begin() + 3.
  std::vector<std::string> missing(score.missing.begin(),
                                   score.missing.begin() + std::min<std::size_t>(8, score.missing.size()));
  listOrEmpty(h, missing, "Aucun oubli majeur détecté, mais une relecture humaine reste nécessaire.");
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Packs / droits à vérifier");
  std::vector<std::string> rights;
  // Accents are restored on copies, which leaves the dossier map shared with other screens as it
  // was.
  for (const auto& r : dossierMapOf(v).rights) rights.push_back(restoreAccents(r));
  listOrEmpty(h, rights,
              "Aucun pack prioritaire détecté automatiquement. Utilisez le référentiel droits & aides pour chercher "
              "AAH, PCH, CMI, CPAM ou MDPH.");
  h.close("section");
  h.close("div");

  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Contradictions détectées");
  if (readiness.contradictions.empty())
    h.el("p", "Aucune contradiction simple détectée pour le moment.", {{"class", "empty"}});
  for (const auto& c : readiness.contradictions) h.raw(alertItem(c.title, c.detail, c.level));
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Fiabilité import / OCR");
  h.el("span", readiness.readingRisk.label, {{"class", "pill " + riskColour(readiness.readingRisk.level)}});
  // When the risk has no items, the pill stands alone.
  h.raw(miniList(readiness.readingRisk.items));
  h.close("section");
  h.close("div");

  h.open("section", {{"class", "panel caution"}});
  h.el("h2", "Avertissements prudents");
  h.raw(miniList({"À vérifier avec les organismes ou professionnels compétents.",
                  "À préparer avant partage : dates, pièces, preuves et cohérence du récit.",
                  "À demander confirmation si un droit, une aide ou un organisme semble concerné.",
                  "Ombrivel ne remplace pas une décision MDPH, CPAM, CAF, médicale ou juridique."}));
  h.open("div", {{"class", "actions"}});
  h.el("button", "Exporter diagnostic PDF",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "showDossierDiagnostic"}});
  h.close("div");
  h.close("section");
  return h;
}

Html drawAlertsScreen(const View& v) {
  Html h;
  if (!v.state.vault) return h;
  const DossierScore& score = dossierScoreOf(v);
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Alertes IA");
  h.el("p", "Vue Pro : prioriser ce qui fragilise le dossier.");
  // Appeal deadlines close at hand come before the assessment's own alerts.
  const std::vector<DossierAlert> deadlines = appealDeadlineAlerts(v.state);
  // Both sources must be empty: a single deadline is enough to hold this sentence back.
  if (score.alerts.empty() && deadlines.empty()) h.el("p", "Aucune alerte majeure.", {{"class", "empty"}});
  // Hundreds of letters make well over a thousand alerts: the first ones, then more on demand.
  const std::size_t total = deadlines.size() + score.alerts.size();
  // The loop indexes both vectors without a bounds check, so it relies on this count never
  // exceeding total.
  const std::size_t shown = listItemsShown(v.state, kAlertsList, total);
  for (std::size_t i = 0; i < shown; ++i) {
    // The anchor follows the position in the joined sequence, so deadlines and assessment alerts
    // share one numbering.
    const std::string anchor = listItemAnchor(kAlertsList, i);
    if (i < deadlines.size()) {
      h.raw(alertItem(deadlines[i].title, deadlines[i].message, deadlines[i].level, anchor));
    } else {
      // Subtracting the deadlines gives the index in the second vector: with 2 deadlines and 5
      // alerts, i = 2 reads score.alerts[0] and i = 6 reads score.alerts[4].
      const DossierAlert& a = score.alerts[i - deadlines.size()];
      h.raw(alertItem(a.title, alertMessageShown(a), a.level, anchor));
    }
  }
  h.raw(drawListMore(kAlertsList, shown, total));
  h.close("section");
  return h;
}

}  // namespace ombrivel
