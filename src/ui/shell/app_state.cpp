#include "ui/shell/app_state.h"

#include <openssl/crypto.h>

#include "ui/shell/reading_ahead.h"
#include "core/document_memo.h"

namespace ombrivel {

void wipePassword(std::string& password) {
  if (!password.empty()) OPENSSL_cleanse(password.data(), password.size());
  password.clear();
  password.shrink_to_fit();
}

void closeVault(AppState& state) {
  stopReadingAhead();  // before the memos are forgotten: it would fill them again
  state.vault.reset();
  // They keep what was read from the documents (the dossier screen's explanations
  // included: they are a DocumentMemo too).
  forgetDocumentMemos();
  state.derived.clear();
  state.documentRowsShown = kDocumentRowsPage;
  state.listItemsShown.clear();
  ++state.vaultGeneration;
  ++state.vaultRevision;
  wipePassword(state.masterPassword);
  state.unsavedChanges = false;
  state.lockReason.clear();  // the lock that closed it sets its own
}

void replaceVault(AppState& state, Vault vault) {
  stopReadingAhead();  // it reads the vault being replaced
  state.vault = std::move(vault);
  state.unsavedChanges = false;
  state.lockReason.clear();
  state.derived.clear();
  state.documentRowsShown = kDocumentRowsPage;
  state.listItemsShown.clear();
  ++state.vaultGeneration;
  ++state.vaultRevision;
}

void documentsChanged(AppState& state) { ++state.vaultRevision; }

}  // namespace ombrivel
