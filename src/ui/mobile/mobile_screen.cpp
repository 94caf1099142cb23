// Section `mobile`: receiving from the phone (QR pairing, file, pasted packet or
// dictation), sending the summary back, and the two histories. Drawn with or without
// a vault: the example stays available, real packets wait for an open vault.
#include "ui/mobile/mobile_screen.h"

#include <algorithm>

#include "core/french_date.h"
#include "core/text/text_util.h"
#include "mobile/packet_check.h"
#include "mobile/qr_session.h"

namespace ombrivel {
namespace {

// Draws the phone exchange screen as HTML from the state in the View, without changing that state.
// drawMobileScreen lays out the panels and calls one helper for each block, all writing into the
// same Html in page order. Buttons carry action names that registerMobileActions and
// registerQrPairingActions bind, so a name changed on one side must change on the other. The
// answers come back through mobileNotice, localQrTransfer and the vault's histories, which the
// next drawing reads. Each helper closes the elements it opens, since the following block
// continues from there.
void button(Html& h, const std::string& label, const std::string& action, const std::string& cls = "btn") {
  h.open("button", {{"type", "button"}, {"class", cls}, {"data-action", action}});
  h.text(label);
  h.close("button");
}

// The live region beside a group of controls: always there (so a screen reader hears
// what appears in it), holding the notice when it is this group's.
void noticeRegion(Html& h, const View& v, const std::string& control) {
  // One notice is shared by the groups of the screen, and its control name decides which region
  // shows it. With control "file", the region "mobile-notice-file" holds the text and the others
  // are drawn empty.
  const AppState::ControlNotice& n = v.state.mobileNotice;
  const bool mine = n.control == control;
  h.el("p", mine ? n.text : "",
       {{"id", "mobile-notice-" + control},
        {"class", mine && n.problem ? "field-notice problem" : "field-notice"},
        {"role", "status"},
        {"aria-live", "polite"}});
}

// Takes literals from the code, written as text in the order given.
void plainList(Html& h, std::initializer_list<const char*> items) {
  h.open("ul", {{"class", "check-list"}});
  for (const char* item : items) h.el("li", item);
  h.close("ul");
}

// Writes a bare list item, so it must be called between the opening and closing of a list, as
// drawIntro does.
void step(Html& h, const char* title, const char* text) {
  h.open("li");
  h.el("strong", title);
  h.el("span", text);
  h.close("li");
}

// Its heading holds the id "mobile-title", which the enclosing section opened by drawMobileScreen
// uses as its accessible name.
void drawIntro(Html& h) {
  h.el("p", "Mobile vers Logiciel", {{"class", "eyebrow"}});
  h.el("h2", "Recevoir depuis mon téléphone.", {{"id", "mobile-title"}});
  h.el("p",
       "Le téléphone sert à capturer rapidement une photo, un OCR ou une dictée. Le logiciel reprend ensuite le paquet "
       "reçu pour classer, relire, évaluer et préparer le dossier.");
  h.open("p", {{"class", "notice"}});
  h.el("strong", "Pas d’inquiétude :");
  h.text(" vos données restent locales. Aucun document n'est envoyé sur serveur Tamsere par cette passerelle.");
  h.close("p");
  h.open("p", {{"class", "pills"}});
  // The version bounds come from the constants of the packet check, so the pill follows them when
  // they change.
  h.el("span", std::string("Version mobile compatible : ") + kOldestMobileVersion + "+ · testée jusqu'à " +
                   kNewestTestedMobileVersion,
       {{"class", "pill green"}});
  h.text(" ");
  h.el("span", "Résumé Logiciel vers Mobile : lecture compatible avec l'app 0.1.70+", {{"class", "pill"}});
  h.close("p");
  h.open("ol", {{"class", "flow-steps"}});
  step(h, "1. Sur le téléphone", "Appuyez sur “Envoyer vers mon PC”, puis scannez le QR local affiché ici.");
  step(h, "2. Choisissez le destinataire",
       "Patient vers son propre ordinateur, ou patient vers le logiciel pro d’un professionnel de santé.");
  step(h, "3. Ici, dans le logiciel",
       "Validez toujours le paquet reçu avant import dans le coffre. USB ou partage local restent disponibles en "
       "secours.");
  h.close("ol");
}

// Turns receiverStatus into one sentence. The values are set in qr_actions.cpp: "listening" or
// "pairing-only" when the pairing starts, then "received" once a packet has been collected.
std::string qrStatusLine(const Json& transfer) {
  const std::string status = jsonText(transfer, "receiverStatus");
  const Json& session = transfer["session"];
  if (status == "received")
    return "Paquet reçu (" + std::to_string(receivedKilobytes(jsonNumber(transfer, "receivedBytes", 0))) +
           " Ko) · validation requise";
  if (status == "listening") {
    // The port is looked up with contains first because the session is const and a missing key
    // must not be indexed. A numeric port 8080 prints as "8080"; any other kind leaves the place
    // after the colon empty.
    const Json& port = session.contains("desktopPort") ? session["desktopPort"] : Json();
    return "Réception directe active : " + jsonText(session, "desktopHost") + ":" + (port.is_number() ? port.dump() : "");
  }
  // Covers "pairing-only", when no receiver is listening, and any status not known here.
  return "QR d'appairage prêt · utilisez le fichier mobile si le réseau bloque";
}

// The card is drawn in two states, with or without a transfer, and keeps the same two mode buttons
// in both, so a new session can be started over an existing one. Its id is the scroll target used
// by startQrPairing.
void drawQrCard(Html& h, const View& v) {
  const std::optional<Json>& transfer = v.state.localQrTransfer;
  h.open("div", {{"class", "qr-card"}, {"id", "local-qr-transfer-card"}, {"aria-labelledby", "qr-card-title"}});
  h.el("p", "QR local Ombrivel", {{"class", "eyebrow"}});
  h.el("h3", "Recevoir sans dépendre de Microsoft", {{"id", "qr-card-title"}});
  h.el("p",
       "Le PC crée une session temporaire. Le téléphone scanne, confirme l’intention, puis prépare l’envoi local. Aucun "
       "serveur Tamsere n’est utilisé pour ce passage.");
  // Before any pairing there is no code, so nothing that looks like one about to expire.
  if (transfer) {
    // Fixed wording that does not count down; the actual expiry time of the session is in the list
    // below the buttons.
    h.el("span", "expire en 5 min", {{"class", "pill orange"}});
    h.open("div", {{"class", "qr-code"}});
    // The SVG is stored by startQrPairing. It goes through generated() instead of text() because
    // it is markup the program built, to be drawn as an image and not shown as characters.
    if (transfer->contains("qrSvg") && (*transfer)["qrSvg"].is_string())
      h.generated((*transfer)["qrSvg"].get_ref<const std::string&>());
    h.close("div");
  } else {
    h.el("span", "Valable 5 min une fois créé", {{"class", "pill"}});
    h.el("p", "Aucun QR pour l'instant : il apparaît ici quand vous choisissez un mode.",
         {{"class", "qr-code qr-waiting"}});
  }
  h.open("div", {{"class", "actions"}});
  // The value of data-arg-mode reaches the action as its "mode" argument. registerQrPairingActions
  // recognises "professional-pc" and treats other values as "patient-pc".
  h.open("button", {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "startQrPairing"},
                    {"data-arg-mode", "patient-pc"}});
  h.text("Patient → mon PC");
  h.close("button");
  h.open("button", {{"type", "button"}, {"class", "btn"}, {"data-action", "startQrPairing"},
                    {"data-arg-mode", "professional-pc"}});
  h.text("Patient → logiciel pro");
  h.close("button");
  h.close("div");
  noticeRegion(h, v, "qr");
  // Session details and the copy and download buttons need a session to work on, so they appear
  // with the transfer; before that, a note explains what to choose.
  if (transfer) {
    const Json& session = (*transfer)["session"];
    const std::string id = jsonText(session, "sessionId");
    h.open("ul", {{"class", "check-list"}});
    h.el("li", jsonText(session, "receiverLabel"));
    // The first eight characters are enough to tell sessions apart by eye: "1a2b3c4d-5e6f" is
    // shown as "1a2b3c4d…". A shorter or empty id is taken whole, since substr accepts a length
    // beyond the end.
    h.el("li", "Session : " + id.substr(0, 8) + "… · expiration " + qrExpiryClock(jsonText(session, "expiresAt")));
    // The cast drops the decimals that std::to_string writes for a double: 25 would otherwise
    // print as "25.000000".
    h.el("li", "Jeton à usage unique · même réseau local · limite " +
                   std::to_string(static_cast<long long>(jsonNumber(session, "payloadSizeLimitMb", 0))) + " Mo");
    h.open("li");
    // Carries the status role so that a change, such as the arrival of a packet, can be announced
    // by a screen reader after the redraw.
    h.el("span", qrStatusLine(*transfer), {{"role", "status"}});
    h.close("li");
    h.close("ul");
    h.open("div", {{"class", "actions"}});
    button(h, "Copier session QR", "copyQrSession");
    button(h, "Télécharger session QR", "downloadQrSession");
    h.close("div");
  } else {
    h.el("p",
         "Choisissez un mode pour générer le QR. Le scan mobile reste volontaire et le logiciel demande une "
         "validation avant import.",
         {{"class", "note"}});
  }
  h.close("div");
  h.el("p",
       "Alpha locale d’abord : le QR lance une réception directe temporaire quand le logiciel est installé. Si le "
       "pare-feu ou le réseau local bloque, utilisez le fichier mobile, le câble USB ou la copie locale.",
       {{"class", "note"}});
}

// The vault decides what the main button does: open the file picker, or explain that a vault is
// needed. The two example buttons stay in both cases.
void drawFileImport(Html& h, const View& v) {
  const bool open = v.state.hasVault();
  h.open("div", {{"class", "actions"}});
  if (open) {
    // The button opens the hidden picker itself: a file picker needs the click.
    h.open("button", {{"type", "button"}, {"class", "btn btn-primary"}, {"data-pick", "mobile-file-input"}});
    h.text("J’ai reçu un fichier → importer");
    h.close("button");
  } else {
    // Runs openMobileFile, which opens no picker: it gives the refusal and remembers this section
    // for when the vault opens.
    button(h, "J’ai reçu un fichier → ouvrir le coffre", "openMobileFile", "btn btn-primary");
  }
  button(h, "Charger exemple mobile fictif", "loadMobileExample");
  button(h, "Copier paquet test", "copyMobileExample");
  h.close("div");
  noticeRegion(h, v, "file");
  // The input is the target of data-pick above, and its choice is sent to the action named by
  // data-files. It is kept out of the tab order and away from screen readers because the visible
  // button stands for it. The accept list just guides the picker; a file of another kind can still
  // be chosen, and the import judges its content.
  if (open)
    h.open("input", {{"type", "file"}, {"id", "mobile-file-input"}, {"hidden", "hidden"}, {"tabindex", "-1"},
                     {"aria-hidden", "true"}, {"accept", ".json,.ombrivel-transfer,application/json"},
                     {"data-files", "importMobileFile"}});
  h.el("p",
       open ? "Choisissez le fichier .ombrivel-transfer reçu si le QR local n'est pas disponible. Le plus fiable en "
              "secours : câble USB ou partage local choisi par l'utilisateur."
            : "Pour protéger vos données, ouvrez le coffre avant de recevoir un vrai paquet mobile. L'exemple fictif "
              "reste disponible sans donnée réelle.",
       {{"class", "note"}});
}

// Draws two separate boxes, each with its own textarea, button and notice region, so that the
// answer to a pasted packet does not appear under the dictation.
void drawPasteBoxes(Html& h, const View& v) {
  h.open("div", {{"class", "guard-box"}});
  h.el("h3", "J’ai copié le contenu → Coller ici");
  h.el("label", "Paquet JSON copié depuis l'application mobile", {{"for", "mobile-payload-text"}});
  h.open("textarea", {{"id", "mobile-payload-text"},
                      {"class", "field wide"},
                      {"rows", "6"},
                      {"placeholder", "Collez ici le paquet JSON copié depuis l'application mobile Ombrivel..."}});
  h.close("textarea");
  h.open("div", {{"class", "actions"}});
  // data-include gives the id of the textarea sent with the click, whose content the action reads
  // as "text". It must stay equal to the id of the field above.
  h.open("button", {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "importPastedMobilePacket"},
                    {"data-include", "mobile-payload-text"}});
  h.text("Importer le paquet collé");
  h.close("button");
  h.close("div");
  noticeRegion(h, v, "packet");
  h.el("p",
       "Mode avancé ou secours : utile si le partage de fichier n’est pas disponible. Aucun envoi vers nos serveurs.",
       {{"class", "note"}});
  h.close("div");

  h.open("div", {{"class", "guard-box"}});
  h.el("h3", "Coller une dictée mobile");
  h.el("label", "Texte dicté ou saisi sur le téléphone", {{"for", "mobile-dictation-text"}});
  h.open("textarea",
         {{"id", "mobile-dictation-text"},
          {"class", "field wide"},
          {"rows", "5"},
          {"placeholder", "Exemple : j'ai dicté une note sur mon téléphone et je veux l'ajouter à mon dossier..."}});
  h.close("textarea");
  h.open("div", {{"class", "actions"}});
  // Same arrangement for the dictation: the id here, the label's "for" and the textarea's id have
  // to agree.
  h.open("button", {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "addMobileDictation"},
                    {"data-include", "mobile-dictation-text"}});
  h.text("Ajouter comme note dossier");
  h.close("button");
  // These buttons send a summary out and read no text from the box. Their messages appear in the
  // "dictation" region below, which is why the export actions use that control name.
  button(h, "Exporter résumé vers mobile", "exportDesktopSummary");
  button(h, "Copier résumé vers mobile", "copyDesktopSummary");
  h.close("div");
  noticeRegion(h, v, "dictation");
  h.el("p",
       "Utile pour les personnes malvoyantes, fatiguées, avec tremblements ou difficulté de saisie : le téléphone peut "
       "servir de micro, le logiciel structure ensuite.",
       {{"class", "note"}});
  h.close("div");
}

void drawImportHistory(Html& h, const View& v) {
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "mobile-imports-title"}});
  h.el("h2", "Derniers imports mobile", {{"id", "mobile-imports-title"}});
  // Gives the reference below an empty list to bind to when no vault is open, without copying the
  // real history. It has to live as long as the reference.
  const std::vector<MobileImportRecord> none;
  const auto& history = v.state.vault ? v.state.vault->mobileImportHistory : none;
  if (history.empty()) {
    h.el("p", "Aucun import mobile enregistré dans ce coffre.", {{"class", "empty"}});
    // The section is closed on this early way out too; otherwise the blocks that follow would end
    // up inside it.
    return (void)h.close("section");
  }
  h.open("ul", {{"class", "result-list"}});
  // At most five entries are drawn, fewer when the history is shorter: three records give three
  // items.
  for (size_t i = 0; i < std::min<size_t>(5, history.size()); ++i) {
    const MobileImportRecord& r = history[i];
    h.open("li");
    h.el("strong", r.source + " · " + std::to_string(r.count) + " élément(s)");
    h.el("p", frenchDateTime(r.importedAt), {{"class", "activity-time"}});
    // Writes one labelled paragraph of at most n items, and nothing for an empty list, so no label
    // is left without content.
    auto line = [&](const char* label, const std::vector<std::string>& items, size_t n) {
      if (items.empty()) return;
      h.open("p");
      h.el("strong", label);
      h.text(" " + joined(items, " · ", n));
      h.close("p");
    };
    line("Données reçues :", r.received, 3);
    line("Documents/photos :", r.documents, 2);
    line("Alertes :", r.alerts, 2);
    line("À vérifier :", r.missing, 2);
    // This paragraph is written in both cases: the first two warnings, or a sentence saying that
    // there were none.
    h.el("p", r.warnings.empty() ? "Import local sans alerte majeure." : "À relire : " + joined(r.warnings, " · ", 2),
         {{"class", "note"}});
    h.close("li");
  }
  h.close("ul");
  h.close("section");
}

// Built like the import history, but its records hold figures and a status instead of lists of
// content, which is what the closing note tells the person.
void drawExportHistory(Html& h, const View& v) {
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "mobile-exports-title"}});
  h.el("h2", "Derniers résumés envoyés vers mobile", {{"id", "mobile-exports-title"}});
  const std::vector<MobileExportRecord> none;
  const auto& history = v.state.vault ? v.state.vault->mobileExportHistory : none;
  if (history.empty()) {
    h.el("p", "Aucun résumé envoyé vers mobile dans ce coffre.", {{"class", "empty"}});
    return (void)h.close("section");
  }
  h.open("ul", {{"class", "result-list"}});
  // recordSummaryExport inserts at the front, so the first five are the latest five.
  for (size_t i = 0; i < std::min<size_t>(5, history.size()); ++i) {
    const MobileExportRecord& r = history[i];
    h.open("li");
    // The mode is "clipboard" or "file" as written by the two export actions. A clipboard record
    // with score 72 reads "Copie presse-papiers", its status, then "72/100".
    h.el("strong", std::string(r.mode == "clipboard" ? "Copie presse-papiers" : "Fichier exporté") + " · " + r.status +
                       " · " + std::to_string(r.score) + "/100");
    h.el("p", frenchDateTime(r.exportedAt) + " · " + std::to_string(r.documentsCount) + " document(s)");
    h.close("li");
  }
  h.close("ul");
  h.el("p", "Historique local uniquement, sans contenu OCR ni document.", {{"class", "note"}});
  h.close("section");
}

}  // namespace

// Three grid rows in reading order: receiving beside the planned cases, current abilities beside
// the imports, then precautions beside the exports. Each section points to the id of its heading,
// and these ids must stay unique on the page.
Html drawMobileScreen(const View& v) {
  Html h;
  h.open("div", {{"class", "grid two-one"}});
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "mobile-title"}});
  drawIntro(h);
  drawQrCard(h, v);
  drawFileImport(h, v);
  drawPasteBoxes(h, v);
  h.close("section");
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "mobile-cases-title"}});
  h.el("h2", "Cas prévus", {{"id", "mobile-cases-title"}});
  plainList(h, {"Photo d'un courrier sur mobile, puis analyse dossier sur ordinateur.",
                "Dictée vocale sur téléphone, transformée en note dossier sur le logiciel.",
                "Transfert PC vers mobile uniquement avec validation explicite.",
                "QR code temporaire Ombrivel pour patient → PC et patient → professionnel, avec USB ou partage local "
                "en secours."});
  h.close("section");
  h.close("div");

  // The first grid is closed before this one opens, so the rows are siblings and each keeps its
  // own column layout.
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "mobile-v1-title"}});
  h.el("h2", "Ce que la V1 fait déjà", {{"id", "mobile-v1-title"}});
  plainList(h, {"Import d'un paquet mobile JSON local, simple ou multi-documents.",
                "Création d'un document dans le coffre local.",
                "Classement par organisme, type, urgence et intentions métier.",
                "Ajout dans l'historique mobile, la timeline et le score du dossier."});
  h.close("section");
  drawImportHistory(h, v);
  h.close("div");

  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "mobile-guards-title"}});
  h.el("h2", "Garde-fous", {{"id", "mobile-guards-title"}});
  plainList(h, {"Toujours relire le texte OCR ou dicté.", "Ne jamais stocker de mot de passe Ameli, CAF, CPAM ou MDPH.",
                "Ne pas conclure automatiquement à un droit ou une acceptation.",
                "Les données fictives servent aux salons, vidéos et démonstrations."});
  h.close("section");
  drawExportHistory(h, v);
  h.close("div");
  return h;
}

}  // namespace ombrivel
