// "Dossier intelligent": scores, assistant, daily reality, letter explanations, mobile
// dictation, rights pre-evaluation, deep reading, contradictions and versions, and the
// dossier map, in that order. Every list has its own empty text so an empty dossier
// still says what would fill it.
#include <algorithm>

#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "ui/analysis/dossier_screens.h"
#include "analysis/explanation_memo.h"
#include "analysis/intent_labels.h"
#include "analysis/letter_reading.h"
#include "ui/vault/vault_screens.h"
#include "core/clock.h"
#include "core/french_date.h"
#include "core/text/ocr_repair.h"
#include "analysis/action_plan.h"
#include "core/text/text_util.h"
#include "mobile/mobile_readers.h"
#include "knowledge/pack_display.h"
#include "rights/pre_evaluation.h"
#include "ui/rights/appeal_deadlines.h"

namespace ombrivel {
namespace {

// Works on a copy made for display, in the same order. The score itself keeps its texts as stored,
// and rightsLeads passes that stored missing list to the pre-evaluation.
std::vector<std::string> accented(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(restoreAccents(item));
  return out;
}

// A paragraph "Label : text" with the label in bold.
void labelled(Html& h, const std::string& label, const std::string& text) {
  // Nothing is inserted between label and text, so one of them must bring the blank: most callers
  // end the label with ": ", while "Prochaine action :" puts the blank at the start of the text.
  h.open("p").el("strong", label).text(text).close("p");
}

void emptyText(Html& h, const std::string& text) { h.el("p", text, {{"class", "empty"}}); }

// miniList draws nothing for an empty list, which would leave a heading with nothing under it;
// this puts a sentence there instead.
void listOrEmpty(Html& h, const std::vector<std::string>& items, const std::string& empty) {
  if (items.empty())
    emptyText(h, empty);
  else
    h.raw(miniList(items));
}

// The pill takes the status's own colour name.
std::string statusPillColour(DossierStatus status) { return toString(status); }

// The score is printed as received, without clamping, so it must already be on a scale of 0 to
// 100. An empty note leaves out the paragraph altogether.
void scoreTile(Html& h, const std::string& name, int score, const std::string& note) {
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", name);
  h.el("p", std::to_string(score) + "/100", {{"class", "big-number"}});
  if (!note.empty()) h.el("p", note, {{"class", "note"}});
  h.close("div");
}

// The status drives both the class of the panel and the colour of the pill, while the tiles show
// separate scores. The stylesheet therefore has to know the names given by dossierStatusClass and
// by statusPillColour.
void scoresPanel(Html& h, const View& v, const DossierScore& score) {
  h.open("section", {{"class", "panel " + dossierStatusClass(score.status)}});
  h.el("h2", v.pro() ? "Synthèse dossier Pro" : "Dossier intelligent");
  h.el("p", dossierStatusLabel(score.status) + " - " + std::to_string(score.score) + "/100",
       {{"class", "pill " + statusPillColour(score.status)}});
  h.open("div", {{"class", "tile-grid"}});
  scoreTile(h, "Dossier complet", score.completenessScore, "");
  scoreTile(h, "Solidité du dossier", score.defensibilityScore, "preuves, cohérence, retentissement");
  // This is the same overall score as in the pill above; the two other tiles show partial scores.
  scoreTile(h, "Prêt au dépôt", score.score, "après relecture humaine");
  h.close("div");
  h.el("p", score.explanation);
  h.open("div", {{"class", "explanation-box"}});
  h.el("h3", "Pourquoi ces scores ?");
  h.raw(miniList(scoreExplanationLines(score)));
  h.close("div");
  h.open("div", {{"class", "grid two"}});
  h.open("div");
  h.el("h3", "Points solides");
  listOrEmpty(h, accented(score.strengths), "Aucun point solide détecté pour le moment.");
  h.close("div");
  h.open("div");
  h.el("h3", "Points à traiter");
  listOrEmpty(h, accented(score.missing), "Aucun oubli majeur détecté.");
  h.close("div");
  h.close("div");
  h.raw(alertsAndHistoryLinks());
  h.close("section");
}

void assistantPanel(Html& h, const View& v, const Vault& vault, const DossierScore& score) {
  h.open("section", {{"class", "panel"}});
  h.el("h2", v.pro() ? "Assistant dossier Pro" : "Assistant IA dossier");
  h.el("p", "Lecture documentaire, corrélations et prochaines actions prudentes.");
  // The plan is computed through the view under a name and bound by reference. Each derived call
  // in these panels uses a different name, and a new one must do the same so as not to be taken
  // for another result.
  const AssistantPlan& plan = v.derived("assistantPlan", [&] { return assistantPlan(vault, score); });
  const auto& cards = plan.cards;
  if (cards.empty()) emptyText(h, "Importer vos premiers documents pour obtenir un plan d'action.");
  if (!cards.empty()) {
    // The grid is opened only when there are cards, so an empty plan shows its sentence without an
    // empty grid below it.
    h.open("div", {{"class", "tile-grid"}});
    for (const auto& c : cards) {
      h.open("div", {{"class", "info-tile"}});
      h.el("h3", c.title);
      labelled(h, "À vérifier : ", c.verify);
      labelled(h, "À préparer : ", c.prepare);
      labelled(h, "À éviter : ", c.avoid);
      h.close("div");
    }
    h.close("div");
  }
  h.el("h3", "Autres signaux à relire");
  // Caps the list at four without running past its end: seven actions give the first four, two
  // actions give both. The order of the plan decides which ones are seen.
  std::vector<std::string> actions(plan.nextActions.begin(),
                                   plan.nextActions.begin() + std::min<std::size_t>(4, plan.nextActions.size()));
  listOrEmpty(h, actions, "Aucun autre signal prioritaire pour le moment.");
  h.el("h3", "Corrélations détectées");
  if (plan.checks.empty()) emptyText(h, "Aucune corrélation forte pour le moment.");
  // Unlike the actions above, the checks are not capped: each one found is drawn with its own
  // level.
  for (const auto& c : plan.checks) h.raw(alertItem(c.title, c.detail, c.level));
  h.close("section");
}

// An empty bluePill leaves the pill out, as the daily reality panel does. The section must already
// be open, and the caller closes it.
void panelHead(Html& h, const std::string& eyebrow, const std::string& title, const std::string& bluePill) {
  h.el("p", eyebrow, {{"class", "eyebrow"}});
  h.el("h2", title);
  if (!bluePill.empty()) h.el("span", bluePill, {{"class", "pill blue"}});
}

void dailyRealityPanel(Html& h, const View& v, const Vault& vault) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Réalité quotidienne détectée", "Ce que le dossier raconte concrètement", "");
  h.el("p",
       "Les gestes du quotidien décrits dans les documents et la dictée mobile, à relire et à confirmer avant "
       "partage.");
  // The lines come from the documents alone, not from the score, and are drawn one per tile in the
  // order they are returned.
  const auto& lines = v.derived("dailyReality", [&] { return dailyRealityLines(vault.documents); });
  if (lines.empty())
    emptyText(h,
              "Aucune réalité quotidienne structurée n'est encore détectée. À préciser si utile : marche, courses, "
              "toilette, habillage, transport, sorties, aide humaine.");
  else {
    h.open("div", {{"class", "tile-grid"}});
    for (const auto& line : lines) h.el("div", line, {{"class", "info-tile"}});
    h.close("div");
  }
  h.close("section");
}

// Gives the suffix of a "level-" class, so urgent becomes "level-danger". The switch has no
// default, which lets a compiler warn when a level is added without a case; a value that matches
// no case falls back to "info".
std::string explanationLevel(LetterLevel level) {
  switch (level) {
    case LetterLevel::urgent: return "danger";
    case LetterLevel::warning: return "warning";
    case LetterLevel::info: break;
  }
  return "info";
}

// Explaining a document runs the OCR repair tables over its whole text, the largest
// share of a redraw; an unchanged document keeps its explanation between drawings.
ExplanationMemo& explanationMemo() {
  // One memo serves the whole process, whatever the view or vault. explainDocumentsAhead fills it
  // before a drawing and forgetDossierScreenMemo empties it.
  static ExplanationMemo memo;
  return memo;
}

void explanationsPanel(Html& h, const View& v, const Vault& vault) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Explique-moi ce courrier", "Lecture humaine des documents difficiles", "pédagogique");
  // The limit of 8 must stay equal to the one in explainDocumentsAhead, or the work done ahead
  // would not cover what is drawn here. The view holds the finished list, and the memo behind it
  // holds the explanations by document.
  const auto& explanations =
      v.derived("explanations", [&] { return explanationMemo().explainDocuments(vault.documents, 8); });
  if (explanations.empty())
    emptyText(h, "Importez un courrier ou une notification pour obtenir une explication en langage simple.");
  for (const auto& e : explanations) {
    h.open("article", {{"class", "alert-item level-" + explanationLevel(e.level)}});
    h.el("h3", e.title);
    labelled(h, "Document : ", e.sourceName);
    labelled(h, "Ce que ce document veut dire : ", e.simpleMeaning);
    // From here to the excerpt the fields are optional and are tested for presence before being
    // read. A missing one leaves out its whole line, label included.
    if (e.shortSynthesis) h.el("p", *e.shortSynthesis);
    if (e.keySignals && !e.keySignals->empty())
      labelled(h, "Mots clés détectés : ", joined(*e.keySignals, " · "));
    // The confidence is added in parentheses after the corrected reading when there is one, so it
    // does not appear without the reading it qualifies.
    if (e.normalizedReading)
      labelled(h, "Lecture corrigée prioritaire (à vérifier) : ",
               *e.normalizedReading + (e.readingConfidence ? " (" + *e.readingConfidence + ")" : std::string()));
    if (e.sourceExcerpt) {
      // The raw reading stays folded: it is often garbled and only serves to check.
      h.open("details");
      h.el("summary", "Voir le texte OCR brut à vérifier (peut contenir des erreurs)");
      h.el("p", "Texte lu automatiquement : comparez-le au document original avant de vous y fier.",
           {{"class", "notice"}});
      h.el("pre", *e.sourceExcerpt, {{"class", "ocr-excerpt"}});
      h.close("details");
    }
    labelled(h, "Pourquoi Ombrivel le pense : ", joined(e.why, " · ", 2));
    // The label is drawn in any case, so an explanation without actions gets a fixed piece of
    // advice instead of a label with nothing after it.
    labelled(h, "À faire maintenant : ", e.actions.empty() ? "Relire avant partage." : joined(e.actions, " · ", 2));
    labelled(h, "Garde-fou : ", e.guardrail);
    h.close("article");
  }
  h.close("section");
}

void dictationFieldsPanel(Html& h, const View& v, const Vault& vault) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Informations issues de la dictée mobile", "Récit mobile transformé en rubriques dossier",
            "à confirmer");
  // The fields are derived from the documents of the vault, so what is shown follows the imported
  // dictation; nothing is stored or confirmed by this panel.
  const auto& fields = v.derived("dictationFields", [&] { return dictationDossierFields(vault.documents); });
  if (fields.empty())
    emptyText(h,
              "Aucune dictée mobile structurée n'est encore disponible. Importer un paquet mobile pour enrichir "
              "automatiquement limitations, douleurs, déplacements, aide humaine, transport, logement ou travail.");
  else {
    h.open("div", {{"class", "tile-grid"}});
    for (const auto& f : fields) {
      h.open("div", {{"class", "info-tile"}});
      h.el("h3", f.label);
      h.el("p", f.detail);
      h.close("div");
    }
    h.close("div");
  }
  h.close("section");
}

void dictationSignalsPanel(Html& h, const View& v, const Vault& vault) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Signaux de dictée à confirmer", "Ce que la dictée mobile suggère, à confirmer", "récit utilisateur");
  const auto& signals = v.derived("dictationSignals", [&] { return dictationSignals(vault.documents); });
  if (signals.empty())
    emptyText(h,
              "Aucun signal voix structuré détecté. Importer un paquet mobile avec dictée pour afficher les niveaux "
              "de confiance.");
  // With no signals this loop does nothing and the sentence above stands alone, which is why no
  // else branch is needed.
  for (const auto& s : signals) {
    h.open("div", {{"class", "info-tile"}});
    h.el("span", s.confidence, {{"class", "pill blue"}});
    h.open("p").el("strong", s.label).close("p");
    // Rights and quote are plain strings, and empty means absent: the label is then skipped too. A
    // quote is wrapped in quotation marks here, so the text itself should come without them.
    if (!s.rights.empty()) labelled(h, "Pistes : ", s.rights);
    if (!s.quote.empty()) labelled(h, "Extrait : ", "\"" + s.quote + "\"");
    h.close("div");
  }
  h.close("section");
}

// The stronger the lead, the more visible its colour: strong gives "warning", medium "info" and
// weak "ok". "danger" is not used, so a lead does not look like an urgent letter.
std::string preEvaluationLevel(PreEvaluationLevel level) {
  switch (level) {
    case PreEvaluationLevel::strong: return "warning";
    case PreEvaluationLevel::medium: return "info";
    case PreEvaluationLevel::weak: break;
  }
  return "ok";
}

void preEvaluationPanel(Html& h, const View& v) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Pré-évaluation prudente", "Aides / démarches à vérifier", "non décisionnel");
  // This has to be a copy: rightsLeads returns a reference to the list shared through the view,
  // and the resize below would otherwise need to cut that list for its other readers.
  auto items = rightsLeads(v);
  if (items.size() > 4) items.resize(4);
  if (items.empty())
    emptyText(h,
              "Aucune aide ou démarche prioritaire ne ressort encore clairement. Importer certificat, décision, "
              "récit quotidien ou courrier d'organisme peut améliorer la lecture.");
  for (const auto& p : items) {
    // Two classes are set: one made from the level's own name, and one from the shared alert
    // colours, "level-warning" for a strong lead.
    h.open("div", {{"class", "alert-item pre-evaluation-" + toString(p.level) + " level-" + preEvaluationLevel(p.level)}});
    h.el("h3", p.label);
    h.el("p", p.verdict, {{"class", "pill blue"}});
    h.el("p", p.why);
    h.el("p", "Pièces à préparer", {{"class", "eyebrow"}});
    // At most three documents are listed, taken from the front. The min keeps the end iterator
    // inside a shorter list, so two documents give two lines.
    std::vector<std::string> pieces(p.documents.begin(), p.documents.begin() + std::min<std::size_t>(3, p.documents.size()));
    h.raw(miniList(pieces));
    // The blank is put in the text rather than in the label, so it falls outside the bold part.
    labelled(h, "Prochaine action :", " " + p.nextAction);
    h.close("div");
  }
  h.close("section");
}

void deepReadingPanel(Html& h, const View& v) {
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Lecture documentaire profonde");
  h.el("p",
       "Ombrivel distingue les documents lus, partiellement lus et seulement classés par métadonnées. Un PDF non lu "
       "ne doit pas servir de base à une conclusion.");
  h.raw(drawDeepReadingTable(v));
  h.close("section");
}

// Measures are added only when present, and a recorded 0 still counts as present. With walking
// 200, pain 7 and the upper limb flag, the line ends in "marche 200 m · douleur 7/10 ·
// bras/mains".
std::string versionLine(const VersionEntry& e) {
  std::string line = frenchShortDate(e.date) + " · " + e.doc.name;
  if (e.walking) line += " · marche " + std::to_string(*e.walking) + " m";
  if (e.pain) line += " · douleur " + std::to_string(*e.pain) + "/10";
  if (e.upperLimb) line += " · bras/mains";
  return line;
}

// The limit is inclusive: six versions are listed openly, seven fold away.
constexpr std::size_t kVersionLinesShown = 6;

void contradictionsAndVersions(Html& h, const View& v, const Vault& vault) {
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Contradictions à vérifier");
  // The checks receive the whole vault, not just its documents, and are drawn without a cap.
  const auto& checks = v.derived("walkingChecks", [&] { return walkingPerimeterChecks(vault); });
  if (checks.empty()) emptyText(h, "Aucune contradiction simple détectée pour le moment.");
  for (const auto& c : checks) h.raw(alertItem(c.title, c.detail, c.level));
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Versionnement documentaire");
  const auto& groups = v.derived("versionGroups", [&] { return versionGroups(vault); });
  if (groups.empty()) emptyText(h, "Pas encore assez de versions comparables.");
  for (const auto& g : groups) {
    h.open("div", {{"class", "info-tile"}});
    h.el("h3", g.label);
    std::vector<std::string> lines;
    // The lines follow the order of g.docs, so any sorting must be done when the groups are built.
    for (const auto& e : g.docs) lines.push_back(versionLine(e));
    // A long run of versions folds away: the changes below say what differs between the
    // oldest and the newest, and the list stays one click away (and out of the layout).
    if (lines.size() > kVersionLinesShown) {
      h.open("details", {{"class", "version-list"}});
      h.el("summary", "Voir les " + std::to_string(lines.size()) + " versions");
      h.raw(miniList(lines));
      h.close("details");
    } else {
      h.raw(miniList(lines));
    }
    // The changes stay outside the folded block, so they remain visible even when the list of
    // versions is closed.
    for (const auto& change : versionChanges(g)) h.raw(alertItem("À relire", change, AlertLevel::warning));
    h.close("div");
  }
  h.close("section");
  h.close("div");
}

// Differs from listOrEmpty in one case: with no items and an empty fallback text, it leaves just
// the heading rather than an empty paragraph.
void mapTile(Html& h, const std::string& title, const std::vector<std::string>& items, const std::string& empty) {
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", title);
  if (items.empty() && !empty.empty())
    emptyText(h, empty);
  else
    h.raw(miniList(items));
  h.close("div");
}

// The emptiness test is needed because all_of is true for an empty string. "AIDE_2" passes;
// "recours_mdph" and any text with a blank or an accent do not.
bool isIntentCode(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Stricter than its counterpart for codes, as digits are refused: "recours_mdph" passes,
// "recours_2" does not and would be shown as written.
bool isPackType(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

// "Situations détectées": each intent by its French label (once), a pack marker's type
// ("recours_mdph") as the packs' texts read. The professional finds the code in the
// item's tooltip, to compare with the packs and rules that name it.
void situationsTile(Html& h, const View& v, const std::vector<std::string>& intents) {
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", "Situations détectées");
  std::vector<std::string> shown;
  h.open("ul", {{"class", "mini-list"}});
  for (const std::string& intent : intents) {
    const bool code = isIntentCode(intent);
    // The code test comes first, then the pack type; whatever fits neither is taken as readable
    // text and shown unchanged, such as a phrase with blanks.
    const std::string label = code ? intentLabel(intent) : isPackType(intent) ? packDisplayText(intent) : intent;
    // Duplicates are judged by label, not by code. Two codes with the same label give one item,
    // and its tooltip then names the first code met.
    if (std::find(shown.begin(), shown.end(), label) != shown.end()) continue;
    shown.push_back(label);
    if (code && v.pro())
      h.el("li", label, {{"title", intent}});
    else
      h.el("li", label);
  }
  h.close("ul");
  h.close("div");
}

void dossierMapPanel(Html& h, const View& v) {
  const DossierMap& map = dossierMapOf(v);
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Graphe relationnel du dossier");
  h.open("div", {{"class", "tile-grid"}});
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", map.root);
  h.el("p", "Point de départ", {{"class", "note"}});
  h.close("div");
  // The map's limitations are what this tile reads as intents: they may mix codes, pack types and
  // plain text, which it tells apart item by item.
  situationsTile(h, v, map.limitations);
  mapTile(h, "Droits / packs à vérifier", accented(map.rights), "Aucun pack fort détecté");
  mapTile(h, "Éléments manquants", map.missing, "Aucun oubli majeur détecté");
  h.close("div");
  h.close("section");
}

}  // namespace

// An empty list gives empty Html rather than an empty ul, so callers can insert the result without
// testing it first.
Html miniList(const std::vector<std::string>& items) {
  Html h;
  if (items.empty()) return h;
  h.open("ul", {{"class", "mini-list"}});
  for (const auto& item : items) h.el("li", item);
  h.close("ul");
  return h;
}

Html alertsAndHistoryLinks() {
  Html h;
  h.open("div", {{"class", "actions dossier-links"}});
  // The type "button" keeps a click from submitting a surrounding form, as the HTML default would.
  // The data-section value names the section to open, so it must match the name used by the code
  // that handles it.
  h.el("button", "Voir toutes les alertes", {{"type", "button"}, {"class", "btn"}, {"data-section", "alerts"}});
  h.el("button", "Voir l'historique", {{"type", "button"}, {"class", "btn"}, {"data-section", "timeline"}});
  h.close("div");
  return h;
}

// The level is pasted into the class name, so it has to be one of the suffixes the stylesheet
// knows, such as "danger" or "info".
Html alertItem(const std::string& title, const std::string& detail, const std::string& level,
               const std::string& anchor) {
  Html h;
  if (anchor.empty())
    h.open("div", {{"class", "alert-item level-" + level}});
  else
    h.open("div", {{"class", "alert-item level-" + level}, {"id", anchor}, {"tabindex", "-1"}});
  h.el("strong", title);
  h.el("p", detail);
  h.close("div");
  return h;
}

// This empties the explanation memo alone; results already held through the derived calls of a
// view are not touched.
void forgetDossierScreenMemo() { explanationMemo().clear(); }

// The returned list is dropped on purpose: the call is made for its effect on the memo, which the
// explanations panel reads later.
void explainDocumentsAhead(const Vault& vault) { explanationMemo().explainDocuments(vault.documents, 8); }

// rfind with position 0 is a "starts with" test: it looks at the beginning of the title and
// nowhere else. Other alerts keep their message unchanged.
std::string alertMessageShown(const DossierAlert& alert) {
  return alert.title.rfind("Garde-fou Pack", 0) == 0 ? packDisplayText(alert.message) : alert.message;
}

const std::vector<RightsPreEvaluation>& rightsLeads(const View& v) {
  return v.derived("rightsLeads", [&] {
    // A lasting empty vault stands in when none is open. As both branches of the conditional are
    // then existing objects, the real vault is passed on without being copied.
    static const Vault kNoDossier;
    return preEvaluateRights(v.state.vault ? *v.state.vault : kNoDossier, dossierScoreOf(v).missing);
  });
}

// The score is an input of the map, so it is obtained through dossierScoreOf first; the returned
// reference belongs to the result kept through the view.
const DossierMap& dossierMapOf(const View& v) {
  return v.derived("dossierMap", [&] {
    static const Vault kNoDossier;
    return dossierMap(v.state.vault ? *v.state.vault : kNoDossier, dossierScoreOf(v));
  });
}

// Panels appear on screen in the order of these calls. Without a vault the result is empty Html,
// and this test must stay ahead of the dereference below, since the panels receive the vault by
// reference and do not check again.
Html drawDossierScreen(const View& v) {
  Html h;
  if (!v.state.vault) return h;
  const Vault& vault = *v.state.vault;
  // A single score is read here and handed to both panels that need it, so their figures agree
  // within one drawing.
  const DossierScore& score = dossierScoreOf(v);
  scoresPanel(h, v, score);
  assistantPanel(h, v, vault, score);
  dailyRealityPanel(h, v, vault);
  explanationsPanel(h, v, vault);
  h.raw(drawAppealDeadlinesPanel(v));
  dictationFieldsPanel(h, v, vault);
  dictationSignalsPanel(h, v, vault);
  preEvaluationPanel(h, v);
  deepReadingPanel(h, v);
  contradictionsAndVersions(h, v, vault);
  dossierMapPanel(h, v);
  return h;
}

}  // namespace ombrivel
