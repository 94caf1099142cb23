// The professional dashboard (pro role, vault open, home) and the blocks it shares
// with the professional welcome. Figures computed from the dossier come from the
// practitioner engine; everything else is the fixed illustration of dashboard_tables.
#include <algorithm>

#include "ui/analysis/dossier_screens.h"
#include "ui/practitioner/dashboard_screens.h"
#include "practitioner/case_rows.h"
#include "ui/practitioner/dashboard_blocks.h"
#include "practitioner/dashboard_tables.h"
#include "practitioner/dossier_counts.h"
#include "practitioner/three_minute_flow.h"
#include "rights/pre_evaluation.h"

namespace ombrivel {
namespace {

// Builds the professional home page as markup: the vault-open dashboard, and the blocks the
// welcome page draws as well. drawProDashboard settles the vault, score and case rows first, hands
// them to the panels as arguments, then joins the returned blocks in page order. Helpers that take
// an Html& append to the caller's markup, so they must close whatever they open. Nothing here
// changes the dossier, and buttons carry only a section or action name as a data attribute. An
// empty dossier still gives a full page, through fixed sentences and empty lists.
void button(Html& h, const std::string& label, const std::string& section, const std::string& cls = "btn") {
  h.el("button", label, {{"type", "button"}, {"class", cls}, {"data-section", section}});
}

// The inner div keeps eyebrow and title together as one block, which makes the optional badge its
// sibling inside panel-head. An empty badge writes no span, so a panel without one does not show
// an empty blue pill.
void panelHead(Html& h, const std::string& eyebrow, const std::string& title, const std::string& badge = "") {
  h.open("div", {{"class", "panel-head"}});
  h.open("div");
  h.el("p", eyebrow, {{"class", "eyebrow"}});
  h.el("h2", title);
  h.close("div");
  if (!badge.empty()) h.el("span", badge, {{"class", "pill blue"}});
  h.close("div");
}

// Colours of a case row by level; ok reads as the green pill.
std::string pillOfLevel(CaseLevel level) {
  switch (level) {
    case CaseLevel::danger:
      return "pill red";
    case CaseLevel::warning:
      return "pill orange";
    // Leaves the switch for the green return below, which also catches a value outside the named
    // levels. With no default label, a compiler that checks enum switches can point out a level
    // added later and not handled here.
    case CaseLevel::ok:
      break;
  }
  return "pill green";
}

// A pre-evaluation item's level drawn as an alert colour: strong leads stand out.
std::string alertLevelOfPreEvaluation(PreEvaluationLevel level) {
  // The warning colour draws the eye to a promising lead; it does not report a problem, and no
  // lead gets a danger class. The returned names share the "level-" prefix with the welcome page's
  // alerts, so one set of alert-item styles can serve both.
  switch (level) {
    case PreEvaluationLevel::strong:
      return "level-warning";
    case PreEvaluationLevel::medium:
      return "level-info";
    case PreEvaluationLevel::weak:
      break;
  }
  return "level-neutral";
}

void keyFigure(Html& h, const KeyFigure& f) {
  // The style is an optional second class, joined with a space: "accent" would give "key-figure
  // accent", an empty style plain "key-figure". Writing std::string() gives both branches of the
  // conditional the same type.
  h.open("div", {{"class", "key-figure" + (f.style.empty() ? std::string() : " " + f.style)}});
  h.el("p", f.label, {{"class", "key-label"}});
  h.el("p", f.value, {{"class", "big-number"}});
  h.el("p", f.small, {{"class", "note"}});
  h.el("p", f.trend, {{"class", "key-trend"}});
  h.close("div");
}

// A small decorative network: nodes joined to a centre. Hidden from assistive
// technology; the panel's texts say what it illustrates.
Html networkDrawing() {
  Html h;
  // Every line ends on the centre of a circle, for example 18,12 or 104,46, so moving a node means
  // changing its circle and each line that meets it. The lines come first because SVG paints in
  // document order, which lets the discs cover the line ends. currentColor makes the drawing
  // follow the surrounding text colour.
  h.rawConstant(
      "<svg class=\"network-drawing\" viewBox=\"0 0 120 60\" width=\"120\" height=\"60\" aria-hidden=\"true\" "
      "focusable=\"false\"><g stroke=\"currentColor\" stroke-width=\"1.2\" fill=\"none\">"
      "<line x1=\"60\" y1=\"30\" x2=\"18\" y2=\"12\"/><line x1=\"60\" y1=\"30\" x2=\"20\" y2=\"48\"/>"
      "<line x1=\"60\" y1=\"30\" x2=\"100\" y2=\"10\"/><line x1=\"60\" y1=\"30\" x2=\"104\" y2=\"46\"/>"
      "<line x1=\"18\" y1=\"12\" x2=\"20\" y2=\"48\"/><line x1=\"100\" y1=\"10\" x2=\"104\" y2=\"46\"/></g>"
      "<g fill=\"currentColor\"><circle cx=\"60\" cy=\"30\" r=\"6\"/><circle cx=\"18\" cy=\"12\" r=\"4\"/>"
      "<circle cx=\"20\" cy=\"48\" r=\"4\"/><circle cx=\"100\" cy=\"10\" r=\"4\"/>"
      "<circle cx=\"104\" cy=\"46\" r=\"4\"/></g></svg>");
  return h;
}

// The row count is passed in rather than worked out again, so the first tile agrees with the list
// drawn further down the page.
std::vector<KeyFigure> dashboardFigures(const Vault& vault, const DossierScore& score, bool fictitious,
                                        std::size_t rows) {
  const ProDossierCounts n = proDossierCounts(vault, score);
  // One danger alert is enough to turn the trend of the appeals tile into "échéance proche". With
  // no alerts at all any_of returns false, and the tile reads "à vérifier".
  const bool danger = std::any_of(score.alerts.begin(), score.alerts.end(),
                                  [](const DossierAlert& a) { return a.level == AlertLevel::danger; });
  // Each entry fills a KeyFigure by position: label, value, small text, trend, style. All are
  // strings, so two swapped texts would still compile and only show up on screen. Numbers are
  // turned into text here; a score of 72 becomes "72/100".
  return {
      {"Patients suivis", std::to_string(rows), fictitious ? "inclut des dossiers fictifs" : "dossier local actif",
       "+1 aujourd'hui", ""},
      {"Dossiers MDPH", std::to_string(n.mdphDossiers), "pièces, décisions, demandes",
       n.mdphDossiers > 0 ? "à structurer" : "à importer", ""},
      {"Certificats", std::to_string(n.certificates), "à relire ou préparer",
       n.certificates > 0 ? "analyse possible" : "cas phare CERFA", ""},
      {"Recours à traiter", std::to_string(n.appeals), "refus, décisions, délais",
       danger ? "échéance proche" : "à vérifier", ""},
      {"Solidité du dossier", std::to_string(score.defensibilityScore) + "/100",
       "niveau de preuves, cohérence et retentissement", "non garanti", ""},
  };
}

void caseRowsPanel(Html& h, const std::vector<ProCaseRow>& rows) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Parcours dossier", "Dossiers à traiter");
  h.open("div", {{"class", "actions"}});
  h.el("button", "Charger présentation Pro",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "startProPresentation"}});
  h.close("div");
  h.open("ul", {{"class", "case-rows"}});
  for (const auto& r : rows) {
    h.open("li");
    // The whole row is one button, so a click anywhere on it carries the row's section. Its
    // children stay strong and span because HTML allows only inline content inside a button; a p
    // or div would be invalid there.
    h.open("button", {{"type", "button"}, {"class", "case-row"}, {"data-section", r.section}});
    h.el("strong", r.name, {{"class", "case-name"}});
    h.el("span", r.context, {{"class", "case-context"}});
    h.el("span", r.badge, {{"class", pillOfLevel(r.level)}});
    h.el("span", std::to_string(r.score) + "/100", {{"class", "case-score"}});
    h.close("button");
    h.close("li");
  }
  h.close("ul");
  h.close("section");
}

void readingPanel(Html& h, const DossierScore& score) {
  // The first line takes the most pressing source that exists: the first alert, else the first
  // missing item, else an invitation to import. The emptiness tests must come before front(),
  // which is undefined on an empty vector.
  std::string first = !score.alerts.empty()    ? alertMessageShown(score.alerts.front())
                      : !score.missing.empty() ? score.missing.front()
                                               : "Importer un dossier pour obtenir une priorité.";
  // Needs at least two missing items, since index 1 is read. With no alerts and missing items A
  // and B, the list shows A then B; with nothing missing, both lines fall back to their fixed
  // sentences.
  std::string second = score.missing.size() > 1 ? score.missing[1]
                                                : "Vérifier les pièces médicales récentes et les motifs de décision.";
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Analyse intelligente", "Lecture du dossier");
  h.open("ul", {{"class", "check-list"}});
  h.el("li", first).el("li", second).el("li", "Préparer un export professionnel clair avant partage ou rendez-vous.");
  h.close("ul");
  h.el("p", "Lecture prudente : Ombrivel aide à prioriser, sans promettre une décision ou un droit.", {{"class", "note"}});
  h.raw(alertsAndHistoryLinks());
  h.close("section");
}

void shortcuts(Html& h) {
  h.open("nav", {{"class", "quick-grid pro-shortcuts"}, {"aria-label", "Raccourcis professionnels"}});
  // The table decides both the number of shortcuts and their order, so a new one is an entry in
  // proShortcuts, not code here.
  for (const auto& s : proShortcuts()) {
    h.open("button", {{"type", "button"}, {"class", "quick"}, {"data-section", s.section}});
    h.el("strong", s.label).el("span", s.sub);
    h.close("button");
  }
  h.close("nav");
}

}  // namespace

Html drawKeyFigures(const std::vector<KeyFigure>& figures) {
  Html h;
  h.open("section", {{"class", "key-figures"}, {"aria-label", "Indicateurs du cabinet"}});
  // Draws whatever list it is given, in order: the computed figures on the dashboard, the fixed
  // ones on the welcome. An empty list leaves an empty labelled section.
  for (const auto& f : figures) keyFigure(h, f);
  h.close("section");
  return h;
}

Html drawCabinetBar(const std::string& firstLabel) {
  Html h;
  h.open("section", {{"class", "cabinet-bar"}, {"aria-label", "Cabinet"}});
  h.open("dl");
  // Captures h by reference, so each call appends to the open dl. The div around each dt and dd is
  // the one wrapper HTML permits there, and it lets a pair be styled as a unit.
  auto pair = [&h](const std::string& label, const std::string& value) {
    h.open("div").el("dt", label).el("dd", value).close("div");
  };
  pair(firstLabel, "Cabinet Démo");
  for (const auto& p : cabinetBarPairs()) pair(p.label, p.value);
  h.close("dl");
  h.close("section");
  return h;
}

Html drawPriorityAction() {
  Html h;
  h.open("section", {{"class", "panel priority-action"}});
  h.el("p", "Action prioritaire", {{"class", "eyebrow"}});
  h.el("h2", "Pré-évaluer un dossier en 3 minutes");
  h.el("p",
       "Repérer rapidement les droits, aides ou CERFA à vérifier, puis préparer le certificat médical ou la synthèse "
       "professionnelle sans jamais promettre de résultat.");
  h.open("div", {{"class", "actions"}});
  button(h, "Analyser un dossier", "dossier", "btn btn-primary");
  // Written out by hand because button() can only set data-section, while this one needs
  // data-action.
  h.el("button", "Préparer un certificat médical",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "openCertificateAssistant"}});
  h.close("div");
  h.close("section");
  return h;
}

Html drawRightsPreEvaluationPanel(const std::vector<RightsPreEvaluation>& items, const DossierScore& score) {
  Html h;
  h.open("section", {{"class", "panel pre-evaluation"}});
  panelHead(h, "Pré-évaluation rapide", "À quoi ce patient peut-il prétendre ?", "non décisionnel");
  h.el("p",
       "Lecture prudente en moins de 3 minutes : Ombrivel repère les pistes à vérifier, explique pourquoi, puis "
       "propose les pièces à préparer.");
  h.open("ol", {{"class", "flow-steps"}});
  // The steps are derived from the same items and score as the cards below, so a caller must pass
  // a score that belongs to the dossier the items came from.
  for (const auto& step : threeMinuteFlow(items, score)) {
    h.open("li");
    h.el("span", step.time, {{"class", "flow-time"}});
    h.el("strong", step.title);
    h.el("span", step.text);
    h.close("li");
  }
  h.close("ol");
  h.open("div", {{"class", "tile-grid"}});
  for (const auto& p : items) {
    h.open("article", {{"class", "alert-item pre-evaluation-card " + alertLevelOfPreEvaluation(p.level)}});
    h.open("p", {{"class", "pills"}});
    h.el("span", p.family, {{"class", "pill blue"}}).el("span", p.verdict, {{"class", "pill blue"}});
    h.close("p");
    h.el("h3", p.label);
    h.el("p", p.why);
    h.open("div", {{"class", "explanation-box"}});
    h.el("strong", "Règle visible").el("p", p.visibleRule);
    h.close("div");
    h.el("strong", "Pièces à préparer");
    // Keeps at most the first four documents: seven give four, two give two, none gives an empty
    // list. Without the min, begin() + 4 would run past the end of a shorter list. The explicit
    // size_t is needed because std::min cannot deduce one type from an int and a size.
    std::vector<std::string> docs(p.documents.begin(), p.documents.begin() + std::min<std::size_t>(4, p.documents.size()));
    h.open("ul", {{"class", "mini-list"}});
    for (const auto& d : docs) h.el("li", d);
    h.close("ul");
    h.el("p", p.nextAction, {{"class", "next-step"}});
    h.close("article");
  }
  h.close("div");
  h.open("div", {{"class", "pre-evaluation-footer"}});
  h.el("p", "Logiciel Pro = dossier patient, aides probables, CERFA adapté, édition complète et impression.");
  h.el("p",
       "Mobile Pro reste un compagnon terrain : consultation rapide, numérisation, notes vocales et synchronisation "
       "avec le logiciel, sans mode CERFA lourd.");
  h.open("div", {{"class", "actions"}});
  h.el("button", "Choisir le CERFA adapté",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "openCertificateAssistant"}});
  button(h, "Préparer une synthèse imprimable", "export");
  h.close("div");
  h.close("div");
  h.el("p",
       "Ombrivel ne décide pas, ne diagnostique pas et ne garantit jamais AAH, PCH, CMI, invalidité ou retraite. Les "
       "pistes affichées sont à confirmer par le professionnel et les organismes compétents.",
       {{"class", "note"}});
  h.close("section");
  return h;
}

Html drawSignalCards() {
  Html h;
  h.open("section", {{"class", "signal-cards"}, {"aria-label", "Signaux"}});
  for (const auto& s : signalCards()) {
    // The level text becomes part of the class name, so a new level in the table also needs a
    // matching "signal-" style.
    h.open("div", {{"class", "signal-card signal-" + s.level}});
    h.el("p", s.kind, {{"class", "signal-kind"}});
    h.el("p", s.title, {{"class", "signal-title"}});
    h.el("p", s.note, {{"class", "note"}});
    h.close("div");
  }
  h.close("section");
  return h;
}

Html drawLiveAnalysisPanel() {
  const LiveAnalysis& live = liveAnalysis();
  Html h;
  h.open("section", {{"class", "panel live-analysis"}});
  h.raw(networkDrawing());
  panelHead(h, "Analyse IA en cours", "Lecture active du dossier", "à relire");
  h.open("ol", {{"class", "analysis-steps"}});
  for (const auto& step : live.steps) h.el("li", step);
  h.close("ol");
  h.open("div", {{"class", "live-counters"}});
  for (const auto& c : live.counters) {
    // The final value is written so the figure is right without the animation.
    const std::string target = std::to_string(c.to) + c.suffix;
    h.open("div", {{"class", "live-counter"}});
    // The data attributes hold the range, duration and suffix separately, for a script to count
    // with. A counter from 0 to 42 with suffix "%" is written as "42%" and carries 0, 42 and "%".
    // The suffix is repeated so that the animation can end on the same text.
    h.el("p", target, {{"class", "big-number"}, {"data-count-from", std::to_string(c.from)},
                       {"data-count-to", std::to_string(c.to)}, {"data-count-duration", std::to_string(c.durationMs)},
                       {"data-count-suffix", c.suffix}});
    h.el("p", c.label, {{"class", "note"}});
    h.close("div");
  }
  h.close("div");
  h.open("ul", {{"class", "timeline live-timeline"}});
  for (const auto& line : live.timeline) {
    h.open("li");
    // The match is exact: only "OK" is green, and any other status, even "ok", is orange.
    h.el("span", line.status, {{"class", line.status == "OK" ? "pill green" : "pill orange"}});
    h.text(" ").text(line.text);
    h.close("li");
  }
  h.close("ul");
  h.el("p", "Ombrivel signale des points à relire. Il ne garantit jamais un droit, une aide ou une décision.",
       {{"class", "note"}});
  h.close("section");
  return h;
}

Html drawRecentActivityPanel() {
  Html h;
  h.open("section", {{"class", "panel recent-activity"}});
  panelHead(h, "Activité récente", "Le logiciel travaille sur les dossiers", "local");
  h.open("ul", {{"class", "timeline"}});
  for (const auto& a : recentActivity()) {
    h.open("li");
    h.el("span", a.time, {{"class", "activity-time"}});
    // The text space keeps the time and the title apart, as both are inline elements.
    h.text(" ").el("strong", a.title);
    h.el("p", a.text, {{"class", "note"}});
    h.close("li");
  }
  h.close("ul");
  h.close("section");
  return h;
}

Html drawProDashboard(const View& v) {
  // An empty dossier to fall back on, so the code below can use one const reference without
  // testing for a vault each time. Being static, it is built once and outlives the call.
  static const Vault kNoDossier;
  const Vault& vault = v.state.vault ? *v.state.vault : kNoDossier;
  const DossierScore& score = dossierScoreOf(v);
  // Either mode is enough to label the data as fictitious. The flag drives the cabinet bar, the
  // wording of the first tile and the case rows, so these three agree.
  const bool fictitious = v.state.demoMode || v.state.presentationMode;
  // The key changes with the mode because proCaseRows gives different rows for it. Under a single
  // key, rows built for the demonstration could be shown as those of a local dossier, or the
  // reverse. Any further input that alters the rows needs to be reflected in the key too.
  const auto& rows = v.derived(fictitious ? "proCaseRows:fictitious" : "proCaseRows",
                               [&] { return proCaseRows(vault, score, fictitious); });
  Html h;
  h.open("div", {{"class", "pro-dashboard"}});
  h.raw(drawCabinetBar(fictitious ? "Données fictives" : "Dossier local"));
  // Must follow the case rows, whose size is the number of patients shown.
  h.raw(drawKeyFigures(dashboardFigures(vault, score, fictitious, rows.size())));
  h.raw(drawPriorityAction());
  h.raw(drawRightsPreEvaluationPanel(rightsLeads(v), score));
  h.raw(drawSignalCards());
  h.open("div", {{"class", "grid two"}});
  caseRowsPanel(h, rows);
  readingPanel(h, score);
  h.close("div");
  h.open("div", {{"class", "grid two"}});
  h.raw(drawLiveAnalysisPanel());
  h.raw(drawRecentActivityPanel());
  h.close("div");
  shortcuts(h);
  h.open("div", {{"class", "pro-section-area"}}).close("div");
  h.close("div");
  return h;
}

}  // namespace ombrivel
