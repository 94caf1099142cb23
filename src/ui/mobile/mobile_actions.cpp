// Entry points of the mobile screen: a chosen packet file, a pasted packet, a pasted
// dictation, the fictitious example; and the summary handed back to the phone.
#include "ui/mobile/mobile_actions.h"

#include <algorithm>
#include <new>

#include "analysis/classifier.h"
#include "ui/shell/actions.h"
#include "core/clock.h"
#include "core/ids.h"
#include "ui/demo/demo_mode.h"
#include "exports/downloads.h"
#include "mobile/desktop_summary.h"
#include "mobile/example_packet.h"
#include "mobile/mobile_text.h"
#include "mobile/packet.h"
#include "mobile/packet_check.h"
#include "mobile/packet_import.h"

namespace ombrivel {
namespace {

// A chosen packet file larger than this is refused from its size, before it is read.
constexpr double kPacketFileLimit = 26214400;  // 25 MiB
// Applied after an insertion at the front, so the oldest entries fall off. The mobile screen draws
// just the first five of the twenty kept.
constexpr size_t kMobileExportHistoryLimit = 20;

// Real packets wait for an open vault: the refusal names what to do and remembers
// that the person wanted this screen once the vault is open.
bool refuseWithoutVault(App& app, const char* control, const char* message) {
  // Returns true when it has refused, and the caller must then stop at once: the code after it
  // dereferences the vault or hands over to code that needs one.
  AppState& s = app.state();
  if (s.vault) return false;
  s.lockedSection = "mobile";
  noticeMobile(app, control, message, true);
  return true;
}

// Starts in lower case because failImport puts it after "Import mobile impossible : ".
constexpr const char* kPacketTooHeavy =
    "la mémoire de l'ordinateur ne suffit pas pour lire ce paquet. Rien n'a été importé.";

// Keeps the reason in lastError and says it next to `control`. An empty reason is replaced by a
// general sentence, so lastError is not left blank.
void failImport(App& app, const std::string& control, const std::string& failure) {
  AppState& s = app.state();
  s.lastError = failure.empty() ? "Import mobile impossible" : failure;
  noticeMobile(app, control, "Import mobile impossible : " + s.lastError, true);
}

// Indented by two spaces so that a person can read the copy. The replace handler turns invalid
// UTF-8 into the replacement character, where the default handler would make dump throw.
std::string pretty(const Json& record) { return record.dump(2, ' ', false, Json::error_handler_t::replace); }

// Checks the size twice, as announced by the page and then as read, before importMobilePacketText
// takes over. The first check keeps an oversized file out of memory.
void importMobileFile(App& app, const Json& args) {
  if (refuseWithoutVault(app, "file", "Ouvrez ou créez un coffre local avant d'importer un paquet mobile.")) return;
  const Json& files = jsonList(args, "files");
  // The rest of the path looks at the first file alone. An empty list or an entry that is not an
  // object ends the action without a message.
  if (files.empty() || !files[0].is_object()) return;
  const Json& file = files[0];
  // A missing size reads as 0 and passes the first check; the check on the bytes read still
  // applies.
  const double size = jsonNumber(file, "size", 0);
  if (size > kPacketFileLimit) {
    // Converting a double beyond the int64 range is undefined in C++. An announced 1e30 is
    // therefore shown as 1e15, well below the limit of about 9.2e18.
    const double shown = std::min(size, 1e15);  // a size no disk holds is still shown, never overflowed
    noticeMobile(app, "file", "Paquet mobile trop volumineux (" + formatByteSize(static_cast<std::int64_t>(shown)) + ").",
                 true);
    return;
  }
  // Index 0 is the same file as files[0], whose size was just checked and whose name labels the
  // import.
  std::optional<std::string> bytes = app.ui().readFileBytes(0);
  if (!bytes) return failImport(app, "file", "Le fichier choisi n'a pas pu être lu.");
  // The page announced the size; the bytes are what counts.
  if (static_cast<double>(bytes->size()) > kPacketFileLimit) {
    noticeMobile(app, "file",
                 "Paquet mobile trop volumineux (" + formatByteSize(static_cast<std::int64_t>(bytes->size())) + ").",
                 true);
    return;
  }
  importMobilePacketText(app, *bytes, jsonText(file, "name"), "file");
}

// Turns the trimmed text into one packet built here, so it goes straight to importMobilePackets
// without the plan and its compatibility questions. Text made of blanks alone is refused.
void addMobileDictation(App& app, const Json& args) {
  if (refuseWithoutVault(app, "dictation", "Ouvrez ou créez un coffre local avant d'ajouter une dictée mobile.")) return;
  const std::string text = jsTrim(jsonText(args, "text"));
  if (text.empty()) {
    noticeMobile(app, "dictation", "Collez d'abord le texte dicté ou saisi sur le téléphone.", true);
    return;
  }
  importMobilePackets(app, {dictationPacket(text, nowIso())}, {});
}

// With no vault open, the demonstration scenario is loaded first to give the example somewhere to
// go; if there is still none, importMobilePackets does nothing. With a vault already open, the
// example is added to that one.
void loadMobileExample(App& app, const Json&) {
  if (!app.state().vault) loadDemoScenario(app, "motor");
  importMobilePackets(app, {exampleMobilePacket(nowIso())}, {});
}

// Needs no vault, since the packet goes to the clipboard and nothing is written to a dossier.
void copyMobileExample(App& app, const Json&) {
  AppState& s = app.state();
  if (!app.ui().writeClipboard(pretty(exampleMobilePacket(nowIso())))) {
    app.reportError("Copie impossible : le presse-papiers n'est pas disponible.");
    app.render();
    return;
  }
  s.lastAction = "Paquet mobile fictif copié dans le presse-papiers";
  noticeMobile(app, "file",
               "Paquet mobile fictif copié. Vous pouvez le coller dans le champ prévu pour tester le chemin mobile → "
               "logiciel.",
               false);
}

// The history entry of one summary handed to the phone, newest first.
void recordSummaryExport(Vault& vault, const Json& summary, const std::string& mode, const std::string& now) {
  // The const lookup inserts nothing, so the summary must already hold "dossier".
  const Json& dossier = summary["dossier"];
  MobileExportRecord r;
  r.id = randomUuid();
  r.exportedAt = now;
  r.mode = mode;
  r.documentsCount = static_cast<int>(jsonNumber(dossier, "documentsCount", 0));
  r.status = jsonText(dossier, "status");
  r.score = static_cast<int>(jsonNumber(dossier, "score", 0));
  // The front insertion comes before the trim: with 20 entries present, the list grows to 21 and
  // the resize drops the last, which is the oldest.
  vault.mobileExportHistory.insert(vault.mobileExportHistory.begin(), std::move(r));
  if (vault.mobileExportHistory.size() > kMobileExportHistoryLimit)
    vault.mobileExportHistory.resize(kMobileExportHistoryLimit);
}

// Dereferences the vault, so callers go through refuseWithoutVault first.
Json summaryOf(const AppState& s, const std::string& now) {
  return buildDesktopSummary(*s.vault, toString(s.role), s.liveCoherenceDraft, now);
}

void exportDesktopSummary(App& app, const Json&) {
  // The refusal is shown under "dictation" because the two summary buttons are drawn in the
  // dictation box.
  if (refuseWithoutVault(app, "dictation", "Ouvrez ou créez un coffre local avant d'exporter un résumé vers mobile."))
    return;
  AppState& s = app.state();
  // A single instant serves the file name, the summary and the history entry, so the three agree.
  const TimePoint t = now();
  const std::string at = isoTime(t);
  Json summary = summaryOf(s, at);
  offerDownload(app, downloadJson("ombrivel-desktop-vers-mobile-" + fileTimeStamp(t) + ".ombrivel-transfer", summary));
  recordSummaryExport(*s.vault, summary, "file", at);
  s.lastAction = "Résumé logiciel exporté vers mobile";
  // Saved after the entry is added, otherwise the history would miss this export on disk.
  app.saveVault();
  app.render();
}

void copyDesktopSummary(App& app, const Json&) {
  if (refuseWithoutVault(app, "dictation", "Ouvrez ou créez un coffre local avant de copier un résumé vers mobile."))
    return;
  AppState& s = app.state();
  const std::string at = nowIso();
  Json summary = summaryOf(s, at);
  // The copy is tried before anything is recorded: a clipboard failure leaves neither a history
  // entry nor a saved change.
  if (!app.ui().writeClipboard(pretty(summary))) {
    app.reportError("Copie impossible : le presse-papiers n'est pas disponible. Aucun résumé n'a été enregistré.");
    app.render();
    return;
  }
  recordSummaryExport(*s.vault, summary, "clipboard", at);
  s.lastAction = "Résumé logiciel vers mobile copié";
  app.saveVault();
  noticeMobile(app, "dictation",
               "Résumé logiciel vers mobile copié. Vous pouvez le coller dans un canal local contrôlé ou le garder pour "
               "test.",
               false);
}

}  // namespace

void noticeMobile(App& app, const std::string& control, const std::string& text, bool problem) {
  // The notice is drawn by the mobile screen alone, so a text stored there while another section
  // is active would go unseen.
  if (control.empty() || app.state().activeSection != "mobile") {
    app.ui().alert(text);
  } else {
    // There is one notice for the whole screen, so a new one replaces the last, even one beside
    // another group. The redraw below serves both branches, and callers need none of their own.
    app.state().mobileNotice = {control, text, problem};
  }
  app.render();
}

void importMobilePacketText(App& app, const std::string& text, const std::string& sourceLabel,
                            const std::string& control) {
  if (refuseWithoutVault(app, control.c_str(), "Ouvrez ou créez un coffre local avant d'importer un paquet mobile."))
    return;
  if (jsTrim(text).empty()) {
    noticeMobile(app, control, "Aucun paquet mobile à importer depuis " + sourceLabel + ".", true);
    return;
  }
  // The documents reach the vault only once all of them are built, so running out of
  // memory on the way leaves the dossier as it was.
  try {
    // Reads the text into a plan without touching the vault. A failure ends here; unreadable
    // content and warnings are each put to the person, and a refusal leaves the dossier unchanged.
    MobileImportPlan plan = planMobileImport(text, nowIso());
    if (!plan.failure.empty()) return failImport(app, control, plan.failure);
    if (!plan.anyReadable && !app.ui().confirm(kUnreadablePacketQuestion)) return;
    if (!plan.warnings.empty() && !app.ui().confirm(partialCompatibilityQuestion(plan.warnings))) return;
    importMobilePackets(app, plan.packets, plan.warnings);
  } catch (const std::bad_alloc&) {
    failImport(app, control, kPacketTooHeavy);
  }
}

void offerOpenedPacket(App& app, const std::string& name, double size, const std::string& text) {
  AppState& s = app.state();
  if (size > kPacketFileLimit) {
    app.ui().alert("Paquet mobile trop volumineux (" + formatByteSize(static_cast<std::int64_t>(std::min(size, 1e15))) +
                   ").");
    return;
  }
  // A demonstration or presentation vault does not count as the person's own, so the packet waits
  // even though s.vault may be set.
  if (!s.vault || s.demoMode || s.presentationMode) {
    // The action name and the argument keys must match the importOpenedPacket entry in
    // registerMobileActions. Replayed with a real vault open, the action comes back through this
    // function and reaches the question below.
    s.actionOnceVaultOpens =
        Json{{"action", "importOpenedPacket"}, {"args", Json{{"name", name}, {"size", size}, {"text", text}}}};
    s.lastAction = "Paquet mobile « " + name + " » en attente du coffre";
    app.ui().alert("Ouvrez ou créez votre coffre local : l'import du paquet mobile « " + name +
                   " » vous sera proposé ensuite.");
    app.render();
    return;
  }
  if (!app.ui().confirm("Importer le paquet mobile « " + name + " » dans votre coffre ?")) {
    s.lastAction = "Import du paquet mobile « " + name + " » annulé";
    app.render();
    return;
  }
  // The empty control makes noticeMobile answer with dialogs, as this import did not start from a
  // group of controls.
  importMobilePacketText(app, text, name, "");
}

void importMobilePackets(App& app, const std::vector<Json>& packets, const std::vector<std::string>& warnings) {
  AppState& s = app.state();
  if (!s.vault || packets.empty()) return;
  auto added =
      importMobilePacketsInto(*s.vault, packets, warnings, nowIso(), [](const ClassifierInput& in) {
        return classifyDocument(in);
      });
  // Nothing added means nothing to save, and the person stays on the current screen.
  if (added.empty()) return;
  documentsChanged(s);
  s.lastAction = mobileImportLastAction(added);
  if (!warnings.empty()) {
    std::string joined;
    // Warnings are joined by single spaces: "A." and "B." give "A. B.".
    for (const auto& w : warnings) joined += (joined.empty() ? "" : " ") + w;
    s.lastError = joined;
  }
  app.saveVault();
  app.switchSection("dossier");
}

void registerMobileActions(ActionTable& t) {
  // Drawn while the vault is closed, this button exists to give the refusal and remember the
  // section. With a vault open it does nothing, since the file picker is opened by the page.
  t["openMobileFile"] = [](App& app, const Json&) {
    refuseWithoutVault(app, "file", "Ouvrez ou créez un coffre local avant d'importer un paquet mobile réel.");
  };
  t["importMobileFile"] = importMobileFile;
  t["importPastedMobilePacket"] = [](App& app, const Json& a) {
    importMobilePacketText(app, jsonText(a, "text"), "le texte collé", "packet");
  };
  t["importOpenedPacket"] = [](App& app, const Json& a) {
    offerOpenedPacket(app, jsonText(a, "name"), jsonNumber(a, "size", 0), jsonText(a, "text"));
  };
  t["addMobileDictation"] = addMobileDictation;
  t["loadMobileExample"] = loadMobileExample;
  t["copyMobileExample"] = copyMobileExample;
  t["exportDesktopSummary"] = exportDesktopSummary;
  t["copyDesktopSummary"] = copyDesktopSummary;
  registerQrPairingActions(t);
}

}  // namespace ombrivel
