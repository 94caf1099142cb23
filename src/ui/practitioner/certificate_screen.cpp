// The forms library of the section "CERFA & Formulaires": search, chips, quick access by
// family, the active form and the form cards. The assistant sits between the active
// form and the family list (certificate_assistant_screen.cpp).
#include <algorithm>

#include "analysis/assessment.h"
#include "ui/analysis/dossier_screens.h"
#include "practitioner/cerfa.h"
#include "ui/practitioner/certificate_screens.h"
#include "rights/pre_evaluation.h"

#include "core/text/fold.h"

namespace ombrivel {
namespace {

// Draws the forms library around a single search per drawing, whose result gives both the count
// beside the field and the cards at the bottom. The active form comes from the state, apart from
// the search, and the flagship id decides which buttons lead to the assistant. The controls change
// nothing themselves: they carry an action name and arguments, the handlers update the state, and
// the screen is drawn again from it. With no vault open, an empty one stands in, so the section
// can still be drawn.
constexpr const char* kFlagshipForm = "mdph-certificat-medical";

// The comparison is exact: a status written in any other way, even with a different capital or
// accent, gets the orange pill.
std::string statusPill(const CerfaForm& f) { return f.status == "à jour" ? "pill green" : "pill orange"; }

// A selection button carries the form; the flagship form's also asks for the assistant.
void selectButton(Html& h, const std::string& label, const CerfaForm& f, const std::string& cls = "btn btn-small") {
  // The extra scroll argument makes selectCerfaForm bring the assistant into view after selecting
  // the form.
  if (f.id == kFlagshipForm) {
    h.el("button", label,
         {{"type", "button"}, {"class", cls}, {"data-action", "selectCerfaForm"}, {"data-arg-form", f.id},
          {"data-arg-scroll", "assistant"}});
  } else {
    // Without a scroll argument, selectCerfaForm goes to the active form's panel.
    h.el("button", label, {{"type", "button"}, {"class", cls}, {"data-action", "selectCerfaForm"}, {"data-arg-form", f.id}});
  }
}

// Official pages open outside the application: a new tab in a browser, the system's
// browser from the desktop window.
void officialLink(Html& h, const std::string& label, const std::string& url, const std::string& cls) {
  // The rel values keep the opened page from reaching this window through window.opener and from
  // receiving the referring address.
  h.el("a", label, {{"class", cls}, {"href", url}, {"target", "_blank"}, {"rel", "noopener noreferrer"}});
}

// Only scrolls: showCertificateAssistant leaves the selected form as it is, unlike selectButton,
// which changes the selection first.
void assistantButton(Html& h, const std::string& label, const std::string& cls) {
  h.el("button", label, {{"type", "button"}, {"class", cls}, {"data-action", "showCertificateAssistant"}});
}

// Shows the values in the order given, all in the same blue. A row that needs a coloured status
// among them has to be written out, as flagshipCard does.
void referenceRow(Html& h, std::initializer_list<std::string> values) {
  h.open("p", {{"class", "pills form-reference"}});
  for (const std::string& value : values) h.el("span", value, {{"class", "pill blue"}});
  h.close("p");
}

// Plain list items that do nothing when clicked. The quick searches in the hero look like them but
// are buttons.
void chips(Html& h, const std::vector<std::string>& items) {
  h.open("ul", {{"class", "chips"}});
  for (const std::string& item : items) h.el("li", item, {{"class", "chip"}});
  h.close("ul");
}

// The result is counted beside the field, where the person looks while typing: the list
// itself is far below (the section is many screens tall). The count is a live region,
// so a screen reader says it too, and a button takes the focus down to the list.
void searchCount(Html& h, const std::string& folded, std::size_t found) {
  // The folded text decides, not the raw one: a query that folds to nothing counts as no search,
  // so it gets no count and no button.
  const bool asked = !folded.empty();
  h.open("div", {{"class", "search-count"}});
  std::string count;
  // French needs three forms here: 0 gives "Aucun formulaire trouvé", 1 gives "1 formulaire
  // trouvé" and 12 gives "12 formulaires trouvés". With no query the count stays empty.
  if (asked)
    count = found == 0   ? "Aucun formulaire trouvé"
            : found == 1 ? "1 formulaire trouvé"
                         : std::to_string(found) + " formulaires trouvés";
  // Drawn even when the count is empty: the search field names this id in aria-describedby, and a
  // live region has to be on the page before its text changes to be announced reliably.
  h.el("p", count, {{"id", "forms-search-count"}, {"role", "status"}, {"aria-live", "polite"}});
  // With no result there is no list to go down to, so the button is left out.
  if (asked && found > 0)
    h.el("button", "Voir les résultats",
         {{"type", "button"}, {"class", "btn btn-small"}, {"data-action", "showFormResults"}});
  h.close("div");
}

// The number found comes from the caller, which passes the size of the very list drawn further
// down. Searching again here could make the count and the cards differ.
void hero(Html& h, const std::string& query, std::size_t found) {
  h.open("section", {{"class", "panel forms-hero"}});
  h.el("p", "CERFA & Formulaires", {{"class", "eyebrow"}});
  h.el("h2", "Bibliothèque métier handicap, santé et droits sociaux");
  h.el("p",
       "Retrouvez les formulaires utiles, les champs difficiles et les points à préparer avec Ombrivel. Les liens et "
       "versions officielles restent à vérifier avant usage.");
  h.open("div", {{"class", "forms-search"}, {"role", "search"}});
  h.el("label", "Recherche intelligente", {{"for", "forms-search"}});
  // An input is a void element in HTML, so no close call follows, unlike for the other elements
  // opened here.
  h.open("input", {{"id", "forms-search"},
                   {"type", "search"},
                   {"value", query},
                   {"placeholder", "MDPH, certificat médical, AAH, PCH, invalidité..."},
                   {"data-field", "formsQuery"},
                   {"data-on", "input"},
                   {"aria-describedby", "forms-search-count"},
                   {"autocomplete", "off"}});
  // A chip is pressed while the query is its own: typing something else releases it.
  const std::string folded = foldText(query);
  searchCount(h, folded, found);
  h.open("div", {{"class", "chips"}, {"aria-label", "Recherches rapides"}, {"role", "group"}});
  // Query and chip are both folded before they are compared, so a typed text that folds like a
  // chip presses it too. The test for an empty query keeps every chip released while nothing is
  // searched.
  for (const std::string& chip : cerfaSearchChips())
    h.el("button", chip,
         {{"type", "button"},
          {"class", "chip"},
          {"aria-pressed", !folded.empty() && foldText(chip) == folded ? "true" : "false"},
          {"data-action", "searchForms"},
          {"data-arg-query", chip}});
  h.close("div");
  h.close("div");
  h.close("section");
}

// Shows the same form whatever the search or the selection, so the way to the assistant stays at
// hand even when the query filters that form out.
void flagshipCard(Html& h) {
  const CerfaForm& f = findCerfaForm(kFlagshipForm);
  h.open("section", {{"class", "panel flagship-form"}});
  h.el("p", "Cas phare Pro", {{"class", "eyebrow"}});
  h.el("h2", f.name);
  h.el("p", f.description);
  h.open("p", {{"class", "pills form-reference"}});
  h.el("span", f.cerfa, {{"class", "pill blue"}}).el("span", f.organization, {{"class", "pill blue"}});
  h.el("span", f.status, {{"class", statusPill(f)}});
  h.close("p");
  h.open("div", {{"class", "actions"}});
  // The address is optional. Without one this card simply has no link, while formCard puts a
  // disabled button in its place.
  if (f.url) officialLink(h, "Ouvrir PDF / page officielle", *f.url, "btn");
  assistantButton(h, "Préparer avec Ombrivel", "btn btn-primary");
  h.close("div");
  h.el("p", f.aiHelp, {{"class", "note"}});
  h.close("section");
}

// The part of a family's name a search for it uses: "MDPH / Handicap" → "MDPH".
std::string familyQuery(const std::string& family) { return family.substr(0, family.find(" / ")); }

void quickAccess(Html& h) {
  h.open("section", {{"class", "panel"}});
  h.el("p", "Catégories", {{"class", "eyebrow"}});
  h.el("h2", "Accès rapide");
  h.open("div", {{"class", "quick-grid family-buttons"}});
  for (const std::string& family : cerfaFamilies()) {
    // Counts over the whole catalogue, not over the search result, so these figures stay the same
    // while the person types.
    const auto count = std::count_if(cerfaCatalogue().begin(), cerfaCatalogue().end(),
                                     [&](const CerfaForm& f) { return f.category == family; });
    // The click runs a text search on the short name, while the figure shown counts exact
    // categories. A family name without " / " is sent whole, because find then returns npos and
    // substr takes everything.
    h.open("button", {{"type", "button"}, {"class", "quick"}, {"data-action", "searchForms"},
                      {"data-arg-query", familyQuery(family)}});
    h.el("strong", family).el("span", std::to_string(count) + " formulaire(s)");
    h.close("button");
  }
  h.close("div");
  h.close("section");
}

// Fixed text drawn inside the active form's panel, hence a labelled group and not a section of its
// own. The numbers are part of the titles and must be edited if a step moves.
void workstation(Html& h) {
  static const std::pair<const char*, const char*> kSteps[] = {
      {"1. Dossier patient", "Importer les pièces, relire les dates, classer les courriers et garder une vue structurée."},
      {"2. Aides probables", "Afficher les pistes à vérifier et les règles visibles, sans promettre de droit ni d'accord."},
      {"3. CERFA adapté", "Choisir le formulaire utile puis générer une trame pré-remplie à contrôler."},
      {"4. Édition complète", "Corriger, compléter, exporter en PDF ou imprimer pour relecture professionnelle."},
      {"5. Validation humaine", "Le médecin vérifie, modifie si nécessaire et signe uniquement le document officiel."},
  };
  h.open("div", {{"class", "explanation-box workstation"}, {"role", "group"}, {"aria-label", "Poste de travail PC Pro"}});
  h.el("p", "Poste de travail PC Pro", {{"class", "eyebrow"}});
  h.el("h3", "Le bureau prépare le dossier complet");
  h.el("span", "Logiciel Pro uniquement", {{"class", "pill blue"}});
  h.open("ol", {{"class", "flow-steps"}});
  for (const auto& [title, text] : kSteps) h.open("li").el("strong", title).el("span", text).close("li");
  h.close("ol");
  h.el("p",
       "Le mobile alimente le dossier sur le terrain : numérisation, note vocale, consultation rapide. Le logiciel PC "
       "structure, compare, édite et produit les documents de travail.",
       {{"class", "note"}});
  h.close("div");
}

void activeFormPanel(Html& h, const View& v, const Vault& vault) {
  // The selection does not depend on the search: the active form stays here even when the current
  // query leaves its card out.
  const CerfaForm& f = findCerfaForm(v.state.selectedCerfaFormId);
  // selectCerfaForm scrolls to this id after the screen is redrawn, so the panel has to keep it
  // whichever form is active.
  h.open("section", {{"class", "panel selected-form"}, {"id", kSelectedFormPanel}});
  h.el("p", "Formulaire actif", {{"class", "eyebrow"}});
  h.el("h2", f.name);
  h.el("p", f.description);
  h.open("p", {{"class", "pills"}}).el("span", f.status, {{"class", statusPill(f)}}).close("p");
  referenceRow(h, {f.cerfa, f.organization, f.versionDate});

  h.el("h3", "Parcours Ombrivel Pro");
  h.open("ol", {{"class", "plain-list"}});
  for (const char* step : {"Ouvrir le dossier patient local.",
                           "Proposer les aides, droits ou parcours probables à vérifier.",
                           "Choisir le CERFA adapté au besoin.",
                           "Préremplir automatiquement une trame avec les données patient, sans écrire à la place du "
                           "professionnel.",
                           "Éditer complètement la trame de travail, puis vérifier, corriger et valider humainement.",
                           "Exporter en PDF, imprimer, puis faire valider et signer par le médecin sur le document "
                           "officiel si nécessaire."})
    h.el("li", step);
  h.close("ol");

  h.el("h3", "Aides ou parcours repérés");
  const auto& leads = rightsLeads(v);
  h.open("ul", {{"class", "mini-list"}});
  // Shows the first three leads at most, in the order rightsLeads returns them. The size is tested
  // before the index is used: five leads show items 0 to 2, one lead shows one, and none leaves an
  // empty list.
  for (std::size_t i = 0; i < leads.size() && i < 3; ++i)
    h.open("li").el("strong", leads[i].label).text(" " + leads[i].verdict + " · " + leads[i].family).close("li");
  h.close("ul");

  workstation(h);

  h.el("h3", "Champs difficiles à anticiper");
  chips(h, f.difficultFields);
  h.el("p", f.aiHelp, {{"class", "note"}});
  h.open("div", {{"class", "actions"}});
  if (f.url) officialLink(h, "Ouvrir la page officielle", *f.url, "btn");
  // The flagship form is prepared in the assistant on this same page. The other forms get a button
  // carrying data-section "export" in place of an action name.
  if (f.id == kFlagshipForm)
    assistantButton(h, "Préparer le certificat médical", "btn btn-primary");
  else
    h.el("button", "Préparer une synthèse imprimable", {{"type", "button"}, {"class", "btn btn-primary"}, {"data-section", "export"}});
  h.close("div");
  h.el("p",
       "Mobile Pro reste un compagnon terrain : numérisation, notes vocales, consultation rapide et synchronisation. Le "
       "préremplissage complet, l'édition détaillée, l'impression et la validation finale restent réservés au logiciel "
       "Pro.",
       {{"class", "note"}});
  h.close("section");
}

void formCard(Html& h, const CerfaForm& f) {
  h.open("article", {{"class", "panel form-card"}});
  h.el("p", f.category, {{"class", "eyebrow"}});
  h.el("h3", f.name);
  h.open("p", {{"class", "pills"}}).el("span", f.status, {{"class", statusPill(f)}}).close("p");
  referenceRow(h, {f.cerfa, f.organization, f.versionDate});
  h.el("p", f.description);
  // The smaller of 6 and the size keeps the end iterator within the vector: nine fields show the
  // first six, four show all four. The active form's panel shows the full list.
  chips(h, std::vector<std::string>(f.difficultFields.begin(),
                                    f.difficultFields.begin() + std::min<std::size_t>(6, f.difficultFields.size())));
  h.el("p", f.aiHelp, {{"class", "note"}});
  h.open("div", {{"class", "actions"}});
  // A form without an address keeps a disabled button, so the row of actions has the same layout
  // on each card and says that the PDF is still to be checked.
  if (f.url)
    officialLink(h, "Ouvrir PDF", *f.url, "btn btn-small");
  else
    h.el("button", "PDF à vérifier", {{"type", "button"}, {"class", "btn btn-small"}, {"disabled", "disabled"}});
  // These three buttons send the same action with the same arguments and differ only in label and
  // style, so they lead to the same place.
  selectButton(h, "Préparer avec Ombrivel", f, "btn btn-small btn-primary");
  selectButton(h, "Analyser les champs difficiles", f);
  selectButton(h, "Aide IA", f);
  h.close("div");
  h.close("article");
}

// Families follow the order of cerfaFamilies(), and inside a family the forms keep the order of
// the search result. A form's category must match a family name exactly: otherwise the hero counts
// it but no card is drawn for it.
void familyList(Html& h, const std::vector<CerfaForm>& forms) {
  bool any = false;
  for (const std::string& family : cerfaFamilies()) {
    // Holds pointers into forms, so no card is copied. They stay valid because the caller's vector
    // is not changed while this runs.
    std::vector<const CerfaForm*> matching;
    for (const CerfaForm& f : forms)
      if (f.category == family) matching.push_back(&f);
    // A family with no match is skipped whole, so a narrow search leaves no empty headings.
    if (matching.empty()) continue;
    any = true;
    h.open("section", {{"class", "panel form-family"}});
    h.open("div", {{"class", "panel-head"}});
    h.open("div").el("p", "Famille métier", {{"class", "eyebrow"}}).el("h2", family).close("div");
    h.el("span", std::to_string(matching.size()) + " formulaire(s)", {{"class", "pill blue"}});
    h.close("div");
    h.open("div", {{"class", "grid two"}});
    for (const CerfaForm* f : matching) formCard(h, *f);
    h.close("div");
    h.close("section");
  }
  // Still false only if no family had a match, which covers an empty search result. The message
  // then takes the place of the list, so the focus target is not left empty.
  if (!any) {
    h.open("section", {{"class", "panel empty forms-empty"}});
    h.el("h2", "Aucun formulaire trouvé");
    h.el("p", "Essayez MDPH, CPAM, CAF, retraite, recours ou aidant.");
    h.close("section");
  }
}

}  // namespace

Html drawCertificateScreen(const View& v) {
  // Static, so the reference taken below never outlives it, and the empty vault is built only
  // once.
  static const Vault kNoDossier;
  // Both sides name an existing object, so the reference binds to it and the vault is not copied.
  const Vault& vault = v.state.vault ? *v.state.vault : kNoDossier;
  Html h;
  h.open("div", {{"class", "certificate-section"}});
  // Kept for the whole drawing: the hero takes its size and familyList points into it, so the
  // search runs once and the two agree.
  const std::vector<CerfaForm> found = searchCerfaForms(v.state.formsQuery);
  hero(h, v.state.formsQuery, found.size());
  h.open("div", {{"class", "grid two"}});
  flagshipCard(h);
  quickAccess(h);
  h.close("div");
  activeFormPanel(h, v, vault);
  // The anchor sits on the wrapper, around everything the assistant draws, so the scroll actions
  // land on its first block, the safety notice.
  h.open("div", {{"id", kCertificateAssistantAnchor}, {"class", "certificate-assistant"}});
  h.raw(drawCertificateAssistant(v, vault));
  h.close("div");
  // A div cannot take the focus by default. With tabindex -1, the focus effect of showFormResults
  // can reach it while the Tab key still passes it by, and the label tells a screen reader where
  // the focus has landed.
  h.open("div", {{"id", kFormResults}, {"class", "form-results"}, {"tabindex", "-1"}, {"aria-label", "Résultats de la recherche"}});
  familyList(h, found);
  h.close("div");
  h.close("div");
  return h;
}

}  // namespace ombrivel
