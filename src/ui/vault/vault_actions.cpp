// Create, open and lock the vault; consents; backup export and restore; delete and reset.
//
// Locking loses nothing. Every change is saved when it is made; one whose save failed
// is written again before the lock, and the vault stays open when it still cannot be.
// The working texts that are not part of the vault (the certificate draft, the live
// check's text) are kept encrypted with the vault's password under their own key and
// given back by the next unlock of that vault. A question waiting for its answer (the
// text review dialog, the questions of a pasted phone packet) is not cut short: the
// interface runs one event at a time, so a lock that falls due meanwhile waits until
// the question is answered and the action has saved its result.
#include "ui/shell/actions.h"
#include "ui/shell/auto_lock_setting.h"
#include "ui/shell/settings_keys.h"
#include "ui/demo/demo_mode.h"
#include "ui/vault/vault_screens.h"
#include "core/clock.h"
#include "core/secure_memory.h"
#include "core/unicode.h"
#include "core/version.h"
#include "exports/downloads.h"
#include "vault/backup.h"
#include "vault/settings_store.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {

constexpr const char* kUnlockFailed = "Impossible de déverrouiller le coffre. Mot de passe incorrect ou coffre corrompu.";

// Also true once a demonstration is locked: its mode stays on until a real vault opens,
// and an action sent from that locked screen must not reach the real vault either.
bool inDemonstration(const AppState& s) { return s.demoMode || s.presentationMode; }

// Delete and reset act on the stored vault; during a demonstration the person sees
// fictitious data and believes that is what they erase, so they only leave it.
void leaveDemonstrationInstead(App& app) {
  if (!app.ui().confirm("Vous êtes dans la démonstration : seules ses données fictives seront effacées. Votre coffre "
                        "réel, enregistré sur cet ordinateur, n'est pas touché. Quitter la démonstration ?"))
    return;
  app.state().lastAction = "Démonstration quittée, coffre réel intact";
  leaveDemo(app);
}

// Removes the stored vault and the copy a restore kept; false (already reported) when
// the store refuses.
bool removeStoredVault(App& app) {
  return app.removeSetting(keys::kVault) && app.removeSetting(keys::kReplacedVault) &&
         app.removeSetting(keys::kWorkingTexts);
}

Vault createVault(Role role) {
  Vault v;
  v.version = kAppVersion;
  v.createdAt = nowIso();
  v.role = role;
  return v;
}

void restoreWorkingTexts(App& app, const std::string& password);

void unlockOrCreate(App& app, const Json& args) {
  AppState& s = app.state();
  std::string password = jsonText(args, "password");
  if (utf16Length(password) < 8) {
    wipePassword(password);
    app.ui().alert("Mot de passe maître : 8 caractères minimum pour ce prototype.");
    return;
  }
  std::optional<std::string> stored;
  try {
    stored = app.store().get(keys::kVault);
  } catch (const StoreError& e) {
    s.lastError = e.what();
    app.ui().alert(kUnlockFailed);
    wipePassword(password);
    app.render();
    return;
  }
  if (stored) {
    try {
      Vault opened = decryptVault(password, *stored);
      // The vault opens: the one a restore replaced is no longer needed as a way back.
      try {
        app.store().remove(keys::kReplacedVault);
      } catch (const StoreError& e) {
        s.lastError = e.what();
      }
      wipePassword(s.masterPassword);
      s.masterPassword = std::move(password);
      replaceVault(s, std::move(opened));
      s.demoMode = false;
      s.presentationMode = false;
      s.lockedSection.clear();
      s.lastAction = "Coffre déverrouillé";
      restoreWorkingTexts(app, s.masterPassword);
    } catch (const std::exception& e) {
      wipePassword(password);
      std::string detail = e.what();
      s.lastError = detail.empty() ? "Erreur inconnue" : detail;
      app.ui().alert(kUnlockFailed);
    }
  } else {
    Vault created = createVault(s.role);
    addTimelineEntry(created, "Coffre local créé");
    try {
      std::string envelope = encryptVault(password, created);
      app.store().set(keys::kVault, envelope);
      wipePassword(s.masterPassword);
      s.masterPassword = std::move(password);
      replaceVault(s, std::move(created));
      // A demonstration locked earlier leaves its mode on; a real vault must not run
      // as one (its imports would skip the consent question).
      s.demoMode = false;
      s.presentationMode = false;
      s.lockedSection.clear();
      s.lastAction = "Coffre créé";
    } catch (const std::exception& e) {
      // Nothing was stored: the vault stays closed and the person can try again.
      wipePassword(password);
      std::string detail = e.what();
      s.lastError = detail.empty() ? "Erreur inconnue" : detail;
      app.ui().alert(kUnlockFailed);
    }
  }
  app.render();
  // The opened dossier's first screen takes the focus; after a failure it stays on
  // the password field for another try.
  if (s.vault) app.focusOpenedDossier();
}

// Why the vault locked itself, as the locked screen says it; empty for a lock the
// person asked for (or a reason this program does not send).
std::string lockReasonText(const Json& args) {
  const std::string reason = jsonText(args, "reason");
  if (reason == "screen") return "Coffre verrouillé : la session de l'ordinateur a été verrouillée.";
  if (reason == "sleep") return "Coffre verrouillé : l'ordinateur s'est mis en veille.";
  if (reason != "inactivity") return "";
  const double seconds = jsonNumber(args, "seconds", 0);
  if (!(seconds >= 1 && seconds <= 366.0 * 24 * 3600) || seconds != static_cast<double>(static_cast<long long>(seconds)))
    return "";
  const long long whole = static_cast<long long>(seconds);
  auto count = [](long long n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); };
  return "Coffre verrouillé après " +
         (whole % 60 == 0 ? count(whole / 60, " minute", " minutes") : count(whole, " seconde", " secondes")) +
         " sans activité";
}

// The working texts the vault does not hold, encrypted with its password; nothing to
// keep removes an older copy. Throws when they cannot be stored.
void keepWorkingTexts(App& app) {
  AppState& s = app.state();
  if (s.certificateDraftText.empty() && s.liveCoherenceDraft.empty()) {
    app.store().remove(keys::kWorkingTexts);
    return;
  }
  std::string plain = Json{{"certificateDraftText", s.certificateDraftText}, {"liveCoherenceDraft", s.liveCoherenceDraft}}
                          .dump(-1, ' ', false, Json::error_handler_t::replace);
  try {
    app.store().set(keys::kWorkingTexts, encryptVaultText(s.masterPassword, plain));
  } catch (...) {
    wipeString(plain);
    throw;
  }
  wipeString(plain);
}

// Gives back the working texts kept when this vault was locked. Texts kept under
// another password (a vault since replaced) stay until theirs opens, or the vault is
// deleted or reset.
void restoreWorkingTexts(App& app, const std::string& password) {
  AppState& s = app.state();
  std::optional<std::string> kept = app.readSetting(keys::kWorkingTexts);
  if (!kept) return;
  try {
    Json texts = decryptVaultJson(password, *kept);
    if (!texts.is_object()) return;
    s.certificateDraftText = jsonText(texts, "certificateDraftText");
    s.liveCoherenceDraft = jsonText(texts, "liveCoherenceDraft");
    app.store().remove(keys::kWorkingTexts);
  } catch (const std::exception&) {
    // Not this vault's: left for the vault they belong to.
  }
}

void lockVault(App& app, const Json& args) {
  AppState& s = app.state();
  const std::string reason = lockReasonText(args);
  const bool automatic = !reason.empty();
  // Nobody is there to answer a question: a lock that cannot keep everything is put
  // off (the vault stays open, as it was) rather than lose work.
  if (automatic && !s.vault) return;
  if (s.vault && !s.masterPassword.empty()) {
    std::string failure;
    try {
      if (s.unsavedChanges) {
        app.store().set(keys::kVault, encryptVault(s.masterPassword, *s.vault));
        s.unsavedChanges = false;
      }
      keepWorkingTexts(app);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      s.lastError = failure;
      if (automatic) {
        s.lastAction = "Verrouillage automatique reporté : le coffre n'a pas pu être enregistré";
        app.render();
        return;
      }
      if (!app.ui().confirm("Vos dernières modifications n'ont pas pu être enregistrées (" + failure +
                            "). Verrouiller quand même ? Elles seront perdues."))
        return;
    }
    wipeString(s.certificateDraftText);
    wipeString(s.liveCoherenceDraft);
  }
  closeVault(s);
  s.lockReason = reason;
  s.lastAction = automatic ? reason : "Coffre verrouillé";
  app.render();
}

void setAutoLockMinutes(App& app, const Json& args) {
  AppState& s = app.state();
  std::optional<int> minutes = parseAutoLockChoice(jsonText(args, "value"));
  if (!minutes) return;
  if (!app.writeSetting(keys::kAutoLockMinutes, autoLockSettingText(*minutes))) return;
  s.autoLockMinutes = *minutes;
  s.lastAction = *minutes == 0 ? "Verrouillage automatique désactivé"
                               : "Verrouillage automatique après " + std::to_string(*minutes) +
                                     (*minutes == 1 ? " minute" : " minutes") + " sans activité";
  app.render();
}

void setConsent(App& app, bool Consents::*field, const Json& args) {
  AppState& s = app.state();
  if (!s.vault) return;
  s.vault->consents.*field = jsonText(args, "value") == "true";
  app.saveVault();
}

void exportBackup(App& app, const Json&) {
  try {
    std::optional<std::string> stored = app.store().get(keys::kVault);
    TimePoint at = now();
    std::string text = buildBackupText(stored, at);
    // A demonstration is never stored: what leaves is the real vault, which the person
    // may not expect while looking at fictitious data.
    if (inDemonstration(app.state()) &&
        !app.ui().confirm("Vous êtes dans la démonstration : la sauvegarde exportée sera celle de votre coffre réel "
                          "enregistré sur cet ordinateur (chiffré avec son mot de passe maître), pas les données "
                          "fictives affichées. Exporter ce coffre réel ?"))
      return;
    offerDownload(app, Download{backupFileName(at), kBackupMediaType, text});
    app.state().lastAction = "Sauvegarde chiffrée exportée";
    app.render();
  } catch (const std::exception& e) {
    std::string msg = e.what();
    app.ui().alert(msg.empty() ? "Export de sauvegarde impossible." : msg);
  }
}

void restoreBackup(App& app, const Json&) {
  std::optional<Json> file = app.ui().chooseFile(".json,application/json");
  if (!file) return;
  // Taken, not copied: a large dossier's backup is tens of megabytes.
  auto text = file->find("text");
  restoreBackupText(app, text != file->end() && text->is_string() ? std::move(text->get_ref<std::string&>())
                                                                   : std::string());
}

void deleteVault(App& app, const Json&) {
  AppState& s = app.state();
  if (inDemonstration(s)) return leaveDemonstrationInstead(app);
  if (!app.ui().confirm("Supprimer définitivement le coffre local prototype ? Cette action efface les données "
                        "locales de cette application."))
    return;
  if (!removeStoredVault(app)) return;
  closeVault(s);
  s.demoMode = false;
  s.presentationMode = false;
  s.lastAction = "Coffre supprimé";
  app.render();
}

void resetVault(App& app, const Json&) {
  AppState& s = app.state();
  if (inDemonstration(s)) return leaveDemonstrationInstead(app);
  if (!app.ui().confirm("Réinitialiser le coffre local de test ? Cela supprime uniquement le coffre chiffré stocké "
                        "par cette application sur ce poste. Vos fichiers personnels (PDF, images, courriers) ne "
                        "sont pas supprimés."))
    return;
  if (!app.ui().confirm("Confirmation : l'ancien coffre ne pourra plus être déverrouillé depuis cette application "
                        "sans sauvegarde. Continuer ?"))
    return;
  if (!removeStoredVault(app)) return;
  closeVault(s);
  s.demoMode = false;
  s.presentationMode = false;
  s.lockedSection.clear();
  s.lastAction = "Coffre local réinitialisé";
  app.ui().alert("Coffre local réinitialisé. Vous pouvez maintenant créer un nouveau coffre avec un mot de passe de "
                 "8 caractères minimum.");
  app.render();
}

// Puts back the envelope a restore replaced (the restored one is dropped).
void restoreReplacedVault(App& app, const Json&) {
  AppState& s = app.state();
  std::optional<std::string> replaced = app.readSetting(keys::kReplacedVault);
  if (!replaced || s.vault) return;
  if (!app.ui().confirm("Revenir au coffre qui était en place avant l'import de la sauvegarde ? La sauvegarde "
                        "importée sera retirée de cet ordinateur (le fichier de sauvegarde lui-même est conservé)."))
    return;
  if (!app.writeSetting(keys::kVault, *replaced) || !app.removeSetting(keys::kReplacedVault)) return;
  s.lastAction = "Coffre précédent rétabli";
  app.ui().alert("Coffre précédent rétabli. Déverrouillez-le avec son mot de passe maître.");
  app.render();
}

}  // namespace

void restoreBackupText(App& app, std::string text) {
  AppState& s = app.state();
  std::string envelope;
  try {
    envelope = parseBackup(std::move(text));
  } catch (const std::exception& e) {
    std::string msg = e.what();
    app.reportError(msg.empty() ? "Import de sauvegarde impossible" : msg);
    return;
  }
  if (!app.ui().confirm("Importer cette sauvegarde chiffrée ? Le coffre local actuel sera remplacé. Vous devrez "
                        "ensuite saisir le mot de passe maître de cette sauvegarde."))
    return;
  // The replaced envelope stays beside the new one until an unlock succeeds. A second
  // restore before that keeps the first copy: it is the one that was known to open.
  std::optional<std::string> current;
  try {
    current = app.store().get(keys::kVault);
    if (current && *current != envelope && !app.store().get(keys::kReplacedVault))
      app.store().set(keys::kReplacedVault, *current);
  } catch (const StoreError& e) {
    app.reportError(e.what());
    return;
  }
  if (!app.writeSetting(keys::kVault, envelope)) return;
  closeVault(s);
  s.demoMode = false;
  s.presentationMode = false;
  s.lastAction = "Sauvegarde chiffrée importée";
  app.ui().alert("Sauvegarde importée. Déverrouillez maintenant le coffre avec son mot de passe maître.");
  app.render();
}

void registerVaultActions(ActionTable& t) {
  t["unlockOrCreate"] = unlockOrCreate;
  t["lockVault"] = lockVault;
  t["exportBackup"] = exportBackup;
  t["restoreBackup"] = restoreBackup;
  t["deleteVault"] = deleteVault;
  t["resetVault"] = resetVault;
  t["restoreReplacedVault"] = restoreReplacedVault;
  t["input:autoLockMinutes"] = setAutoLockMinutes;
  t["showMoreDocuments"] = [](App& app, const Json&) {
    app.state().documentRowsShown += kDocumentRowsPage;
    app.render();
  };
  t["input:consent.legalAccepted"] = [](App& app, const Json& a) { setConsent(app, &Consents::legalAccepted, a); };
  t["input:consent.sensitiveDataAccepted"] = [](App& app, const Json& a) {
    setConsent(app, &Consents::sensitiveDataAccepted, a);
  };
  t["input:consent.localAnalysisAccepted"] = [](App& app, const Json& a) {
    setConsent(app, &Consents::localAnalysisAccepted, a);
  };
}

}  // namespace ombrivel
