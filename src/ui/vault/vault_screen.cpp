// The vault's screens: the unlock/create form, the vault section and the document table.
#include <algorithm>
#include <cmath>

#include "ui/vault/vault_screens.h"
#include "core/records.h"
#include "ui/shell/long_list.h"

namespace ombrivel {

// One form serves both cases: `v.storedVault` switches the autocomplete hint, the submit label and
// the reset button. Submitting it runs the form's own action, `unlockOrCreate`, while each other
// button carries its own `data-action`.
Html drawVaultForm(const View& v) {
  Html h;
  h.open("form", {{"class", "vault-form"}, {"data-action", "unlockOrCreate"}, {"autocomplete", "off"}});
  h.el("label", "Mot de passe maître", {{"for", "master-password"}});
  // The id must stay equal to the label's `for`, or the label no longer names the field. The
  // autocomplete value tells a password manager whether to offer a saved password or to propose a
  // new one.
  h.open("input", {{"id", "master-password"},
                   {"type", "password"},
                   {"class", "field"},
                   {"name", "password"},
                   {"autocomplete", v.storedVault ? "current-password" : "new-password"},
                   {"data-secret", "password"}});
  h.open("div", {{"class", "actions"}});
  h.el("button", v.storedVault ? "Déverrouiller" : "Créer le coffre", {{"type", "submit"}, {"class", "btn btn-primary"}});
  // A button inside a form submits it unless its type says otherwise, so without `type="button"`
  // loading the demo would also run `unlockOrCreate`. The reset button below needs it for the same
  // reason.
  h.el("button", "Dossier de démonstration",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "loadDemo"}});
  if (v.storedVault)
    h.el("button", "Réinitialiser le coffre local",
         {{"type", "button"}, {"class", "btn btn-danger"}, {"data-action", "resetVault"}});
  h.close("div");
  h.close("form");
  // Both flags are needed: a replaced vault alone shows nothing. The notice is drawn after the
  // form is closed, so its button does not belong to the form.
  if (v.storedVault && v.replacedVault) {
    h.open("div", {{"class", "notice"}, {"role", "note"}});
    h.el("p",
         "Une sauvegarde importée a remplacé votre coffre précédent. Celui-ci reste conservé sur cet ordinateur "
         "jusqu'au prochain déverrouillage réussi : si la sauvegarde ne s'ouvre pas, vous pouvez y revenir.");
    h.el("button", "Revenir au coffre précédent",
         {{"type", "button"}, {"class", "btn"}, {"data-action", "restoreReplacedVault"}});
    h.close("div");
  }
  return h;
}

// Places the form from `drawVaultForm` in the main column and the list of guarantees beside it.
// The heading and the form read the same `v.storedVault`, so they agree on whether a vault is
// being created or unlocked.
Html drawVaultPanel(const View& v) {
  Html h;
  // The role choice comes above the panel and does not replace it: until a role is stored, both
  // are drawn.
  if (!v.state.roleStored) h.raw(drawRoleChoice(v));
  h.open("div", {{"class", "grid two-one"}});
  h.open("section", {{"class", "panel vault-panel"}});
  h.el("p", "Coffre local", {{"class", "eyebrow"}});
  h.el("h2", v.storedVault ? "Déverrouiller votre coffre" : "Créer votre coffre local chiffré");
  h.el("p",
       "Vos documents restent sur votre ordinateur. Aucun document n'est envoyé sur serveur Tamsere dans cette V1 "
       "prototype.");
  h.raw(drawVaultForm(v));
  h.el("p",
       "Si le mot de passe est perdu, la récupération peut être impossible sans clé de secours. En labo, vous "
       "pouvez réinitialiser le coffre local pour repartir à zéro.",
       {{"class", "note"}});
  h.close("section");
  h.open("aside", {{"class", "panel"}});
  h.el("h3", "Garde-fous");
  h.open("ul", {{"class", "check-list"}});
  for (const char* line : {"Stockage local uniquement", "Chiffrement WebCrypto du coffre prototype",
                           "Pas de mot de passe Ameli/CAF/MDPH", "Pas de diagnostic, pas de promesse d'aide",
                           "Mode démo avec données fictives"})
    h.el("li", line);
  // Closing follows nesting: the list, then the aside, and last the grid opened before the two
  // columns.
  h.close("ul").close("aside");
  h.close("div");
  return h;
}

namespace {

// The presence of a vault is tested first, so the list is not read through an empty `vault`. Both
// table functions call this before anything else, because the rest of their code dereferences the
// vault without a check.
bool noDocuments(const View& v) { return !v.state.vault || v.state.vault->documents.empty(); }

void noDocumentText(Html& h) {
  h.el("p", "Aucun document. Importez un PDF ou chargez le mode démo.", {{"class", "empty"}});
}

// The first `shown` documents as table rows; with `batches`, the row opening each further
// batch carries its anchor.
void documentRows(Html& h, const View& v, std::size_t shown, const LongList* batches) {
  h.open("div", {{"class", "table-wrap"}});
  h.open("table", {{"class", "doc-table"}});
  h.open("thead").open("tr");
  for (const char* col : {"Nom", "Type", "Organisme", "Urgence", "Lecture", "IA", "Action"}) h.el("th", col, {{"scope", "col"}});
  h.close("tr").close("thead").open("tbody");
  // The callers have already ruled out a missing vault with `noDocuments`. `shown` must not exceed
  // the size of this list, as the loop indexes it without checking.
  const auto& documents = v.state.vault->documents;
  for (std::size_t i = 0; i < shown; ++i) {
    const DossierDocument& d = documents[i];
    std::string reading = readingLabel(d);
    // The page count is added whenever it is known, the character count only when it is above
    // zero. A document with 12 pages and 3400 characters reads as its label followed by " · 12 p.
    // · 3400 car.".
    if (d.pageCount) reading += " · " + std::to_string(*d.pageCount) + " p.";
    if (d.extractedChars && *d.extractedChars > 0) reading += " · " + std::to_string(*d.extractedChars) + " car.";
    // Each cell names its column, so a narrow window can stack a row under its labels.
    const std::string anchor = batches ? listItemAnchor(*batches, i) : "";
    // An empty anchor gives a plain row, which is the case for each row of `drawDocumentTable`,
    // since it passes no batches. On an anchored row, the tabindex of -1 lets a script move the
    // focus there without adding the row to the Tab order.
    if (anchor.empty())
      h.open("tr");
    else
      h.open("tr", {{"id", anchor}, {"tabindex", "-1"}});
    h.el("td", d.name, {{"data-label", "Nom"}}).el("td", d.type, {{"data-label", "Type"}});
    h.el("td", d.organization, {{"data-label", "Organisme"}});
    // The urgency text is both what the reader sees and the end of the CSS class, so changing what
    // `toString` returns also changes the class that styles have to match.
    h.open("td", {{"data-label", "Urgence"}})
        .el("span", toString(d.urgency), {{"class", "mark urgency-" + toString(d.urgency)}})
        .close("td");
    h.el("td", reading, {{"data-label", "Lecture"}});
    // The confidence is a fraction, shown as a whole percentage with halves rounded up: 0.876
    // gives 87.6, then 88.1 after adding 0.5, then 88. The integer cast keeps `std::to_string`
    // from printing decimals.
    h.el("td", std::to_string(static_cast<long long>(std::floor(d.confidence * 100 + 0.5))) + " %",
         {{"data-label", "IA"}});
    h.open("td", {{"data-label", "Action"}});
    // The visible word is the same on each row, so the aria-label adds the document's name to tell
    // the buttons apart. The id passed to the action identifies the document, not its position in
    // the table.
    h.el("button", "Relire",
         {{"type", "button"}, {"class", "btn btn-small"}, {"data-action", "reviewDocument"}, {"data-arg-id", d.id},
          {"aria-label", "Relire " + d.name}});
    h.close("td");
    h.close("tr");
  }
  h.close("tbody").close("table").close("div");
}

}  // namespace

// Draws the start of the list and, when some documents are left over, a line with the count and a
// button for more. The number of rows comes from `documentRowsShown` in the state, so the drawing
// itself remembers nothing.
Html drawDocumentTable(const View& v) {
  Html h;
  if (noDocuments(v)) {
    noDocumentText(h);
    return h;
  }
  const std::size_t total = v.state.vault->documents.size();
  // At least one page and at most the whole list. With pages of 100 and 250 documents, a stored 0
  // shows 100 rows and a stored 300 shows 250.
  const std::size_t shown = std::min(total, std::max(v.state.documentRowsShown, kDocumentRowsPage));
  documentRows(h, v, shown, nullptr);
  if (shown < total) {
    // The last step may be shorter than a page: with 200 rows shown out of 250, the button
    // announces 50.
    const std::size_t more = std::min(kDocumentRowsPage, total - shown);
    h.open("p", {{"class", "table-more"}});
    h.text(std::to_string(shown) + " documents affichés sur " + std::to_string(total) + ", les plus récents d'abord. ");
    h.el("button", "Afficher " + std::to_string(more) + " documents de plus",
         {{"type", "button"}, {"class", "btn btn-small"}, {"data-action", "showMoreDocuments"}});
    h.close("p");
  }
  return h;
}

// Shares its rows with `drawDocumentTable` but pages through `kDeepReadingList`, which also makes
// `documentRows` put anchors on the rows that open a further batch.
Html drawDeepReadingTable(const View& v) {
  Html h;
  if (noDocuments(v)) {
    noDocumentText(h);
    return h;
  }
  const std::size_t total = v.state.vault->documents.size();
  // The same `shown` and `total` go to the rows and to `drawListMore`, so the control under the
  // table matches what was drawn.
  const std::size_t shown = listItemsShown(v.state, kDeepReadingList, total);
  documentRows(h, v, shown, &kDeepReadingList);
  h.raw(drawListMore(kDeepReadingList, shown, total));
  return h;
}

// Can be drawn without an open vault, because `drawDocumentTable` falls back to the empty text in
// that case.
Html drawVaultScreen(const View& v) {
  Html h;
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Coffre-fort local");
  h.el("p", "Documents stockés dans le coffre chiffré local prototype.");
  h.open("div", {{"class", "actions"}});
  h.el("button", "Exporter sauvegarde chiffrée", {{"type", "button"}, {"class", "btn"}, {"data-action", "exportBackup"}});
  h.el("button", "Importer sauvegarde",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "restoreBackup"}});
  // These two attributes only announce Ctrl+L, to assistive tools and on hover. Neither binds the
  // key, so they must be changed together with the shortcut itself.
  h.el("button", "Verrouiller",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "lockVault"}, {"aria-keyshortcuts", "Control+L"},
        {"title", "Verrouiller le coffre (Ctrl+L)"}});
  h.el("button", "Supprimer coffre", {{"type", "button"}, {"class", "btn btn-danger"}, {"data-action", "deleteVault"}});
  h.close("div");
  h.open("p", {{"class", "notice"}});
  h.el("strong", "Sauvegarde locale :");
  // The leading space separates this sentence from the bold label before it.
  h.text(" le fichier exporté reste chiffré avec votre mot de passe maître. Sans ce mot de passe, la restauration "
         "peut être impossible.");
  h.close("p");
  h.raw(drawDocumentTable(v));
  h.close("section");
  return h;
}

}  // namespace ombrivel
