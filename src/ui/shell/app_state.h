#pragma once
// The interface's single in-memory state: every screen is drawn from it alone.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/shell/derived_memo.h"
#include "core/clock.h"
#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

inline constexpr std::size_t kDocumentRowsPage = 100;

struct AppState {
  Role role = Role::home;
  bool demoMode = false;
  bool presentationMode = false;
  bool showProSplash = false;
  std::string masterPassword;  // only while a real vault is open; wiped on close
  std::optional<Vault> vault;
  std::string lastError;
  std::string lastAction = "Démarrage";
  bool highContrast = false;
  bool cognitiveMode = false;
  std::string proPractitionerName = "Docteur LAVERNE";
  bool proWelcomeSound = false;
  std::string demoScenario = "motor";
  std::string diagnosticReport;
  std::string rightsQuery;
  std::string formsQuery;
  std::string selectedCerfaFormId = "mdph-certificat-medical";
  std::string certificateDraftText;
  std::string liveCoherenceDraft;
  std::optional<int> selectedPack;
  std::string lockedSection;
  // Rows of the documents table shown (newest first); "Afficher … de plus" adds a page.
  // A few hundred rows at once would take the window longer to lay out than a frame.
  std::size_t documentRowsShown = kDocumentRowsPage;
  // Items shown of the other long lists, by list (long_list.h); a list not named here
  // shows its first batch.
  std::map<std::string, std::size_t> listItemsShown;
  std::string activeSection = "home";
  std::vector<std::string> navDebug;
  Json updateInfo = Json{{"status", "idle"}, {"message", "Aucune vérification effectuée dans cette session."}};
  std::optional<Json> localQrTransfer;
  // Feedback of the mobile screen, shown next to the group of controls that caused it
  // ("qr", "file", "packet", "dictation"), in a live region there, not in a dialog box.
  // Cleared when the person goes to another section.
  struct ControlNotice {
    std::string control;
    std::string text;
    bool problem = false;  // something was refused
  };
  ControlNotice mobileNotice;

  // Page-level values kept beside the state proper.
  bool splashTimerPending = false;
  std::string pageHost;  // where the page is served from (empty in the desktop window)
  int pagePort = 0;
  // Collection of a phone packet for a pairing session: the session polled (empty
  // when not polling), the number of the live timer (older timers are stale), and
  // whether a collection is awaited.
  std::string qrPollSession;
  std::uint64_t qrPollTimer = 0;
  bool qrBusy = false;
  bool importRunning = false;  // an import is reading its files: its screen shows the page and a way to stop
  // Updates: the update found by the last check and not yet installed, the host job
  // followed on a timer (empty when none), what kind it is, and the installation in
  // progress ({update, base}: the offer and the state each event starts from).
  std::optional<Json> pendingUpdate;
  std::string updateJob;
  bool updateJobIsInstall = false;
  bool updateCheckManual = false;
  std::optional<Json> updateInstalling;
  // An action that waits for a real vault ({action, args}): a phone packet opened with
  // the program before the vault was. It runs once, right after the event that opens
  // one, so its questions follow the unlock.
  std::optional<Json> actionOnceVaultOpens;
  bool roleStored = false;  // false on first launch: the role choice is shown
  // Minutes without activity before the vault locks itself; 0: never. Read from the
  // local settings at start, changed on the settings screen.
  int autoLockMinutes = 10;
  // Why the vault was locked without the person asking (shown on the locked screen);
  // empty after a lock they asked for, and once a vault opens.
  std::string lockReason;
  // The last save of the open vault failed: locking tries it again first, and keeps
  // the vault open rather than lose those changes.
  bool unsavedChanges = false;
  // Results derived from the open vault, kept under vaultRevision (see derived_memo.h).
  mutable DerivedMemo derived;

  // Changes each time another vault (or none) takes the open one's place, so work
  // that outlives an event (an import batch) can tell it still has the same vault.
  // Only replaceVault and closeVault assign `vault` as a whole.
  std::uint64_t vaultGeneration = 0;
  // Changes with every change of the open vault's documents (and whenever vaultGeneration
  // does): what is derived from the documents is kept under this number.
  std::uint64_t vaultRevision = 0;

  bool hasVault() const { return vault.has_value(); }
  // "unlocked" while a vault (real or demonstration) is open, else "locked".
  const char* vaultState() const { return hasVault() ? "unlocked" : "locked"; }
};

// Overwrites the password's bytes before dropping it (best effort: the string may
// have been copied by earlier reallocations).
void wipePassword(std::string& password);

// Closes the vault: drops the dossier and the password.
void closeVault(AppState& state);

// To call after any change to the open vault's documents (added, removed, edited).
void documentsChanged(AppState& state);

// The value kept in the state's memo under `slot` for the current revision and day,
// computed by `compute()` when missing (actions use it; screens go through View).
template <class F, class T = std::decay_t<std::invoke_result_t<F&>>>
const T& derivedOf(const AppState& state, const char* slot, F&& compute) {
  return state.derived.get<T>(state.vaultRevision, todayIso(), slot, std::forward<F>(compute));
}

// Puts `vault` in place of the open one (opened, created or a demonstration).
void replaceVault(AppState& state, Vault vault);

}  // namespace ombrivel
