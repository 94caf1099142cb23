// The printable certificate summary put in place of the section: a doctor prints it
// (or saves it as PDF) to take into the consultation.
#include "core/french_date.h"
#include "core/version.h"
#include "demo/demo_scenarios.h"
#include "practitioner/certificate_analysis.h"
#include "ui/reports/report_screens.h"

namespace ombrivel {

namespace {

void box(Html& h, const std::string& heading) {
  h.open("section", {{"class", "report-box"}});
  h.el("h2", heading);
}

void listBox(Html& h, const std::string& heading, const std::vector<std::string>& items, const std::string& empty = "") {
  box(h, heading);
  if (items.empty() && !empty.empty()) h.el("p", empty);
  h.open("ul");
  for (const std::string& item : items) h.el("li", item);
  h.close("ul");
  h.close("section");
}

}  // namespace

Html drawCertificatePrintPreview(const Vault& vault, const std::string& workingText, const std::string& demoScenario,
                                 TimePoint now) {
  const CertificateAnalysis a = analyseCertificate(vault, now);
  const CertificateGrade grade = gradeCertificate(a.score);
  const std::string when = frenchDateTimeToMinute(isoTime(now));

  Html h;
  h.open("article", {{"class", "printable-report certificate-print"}});
  h.open("div", {{"class", "report-toolbar no-print"}, {"role", "toolbar"}, {"aria-label", "Impression"}});
  h.el("button", "Imprimer / enregistrer en PDF",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "printPage"}});
  h.el("button", "Copier le texte", {{"type", "button"}, {"class", "btn"}, {"data-action", "copyCertificatePrintText"}});
  h.el("button", "Retour CERFA", {{"type", "button"}, {"class", "btn"}, {"data-action", "openCertificateAssistant"}});
  h.close("div");

  h.el("h1", "Résumé fonctionnel pour consultation / certificat médical MDPH");
  h.el("p", std::string("Prototype labo ") + kAppVersion + ". Export local généré le " + when + ".");
  if (!demoScenario.empty()) {
    const DemoScenario& s = findDemoScenario(demoScenario);
    h.open("p", {{"class", "notice"}}).el("strong", "Profil fictif :").text(" " + s.title + " — " + s.profile + ". " + s.summary).close("p");
  }
  h.open("p", {{"class", "notice"}});
  h.el("strong", "Important :")
      .text(" document préparatoire. " + certificateDisclaimer() +
            " Ombrivel ne pose pas de diagnostic et ne promet aucune aide, prestation ou décision favorable.");
  h.close("p");

  box(h, "Verdict qualité indicatif");
  h.el("p", std::to_string(a.score) + "/100 — " + grade.label);
  h.el("p", grade.detail);
  h.close("section");
  listBox(h, "Vigilances issues du retour médecin", doctorFeedbackPoints());
  box(h, "Rubriques CERFA assisté");
  h.open("ul");
  for (const CertificateSection& s : a.cerfaSections) {
    h.open("li");
    h.el("strong", s.title + " — " + std::to_string(s.score) + "/100 — " + sectionStatusWord(s.status));
    h.el("p", s.description);
    h.close("li");
  }
  h.close("ul");
  h.close("section");
  listBox(h, "Profil fonctionnel détecté à vérifier", a.profileSignals);
  listBox(h, "Points à compléter avec le patient", a.workItems);
  listBox(h, "Risques de sous-évaluation à relire", underEvaluationRisks(a),
          "Aucun risque majeur détecté automatiquement. Relecture humaine obligatoire.");
  box(h, "Trame modifiée par le professionnel");
  h.el("pre", workingText, {{"class", "working-text"}});
  h.close("section");
  listBox(h, "Validation humaine",
          {"Le professionnel relit, corrige et supprime toute information non confirmée.",
           "Le médecin valide médicalement les éléments avant tout report dans le CERFA officiel.",
           "La signature se fait sur le document officiel, hors Ombrivel si nécessaire."});
  h.close("article");
  return h;
}

}  // namespace ombrivel
