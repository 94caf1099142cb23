#pragma once
// The vault's screens: what shows before a vault is open (the role choice of the first
// launch, the password form, the trust notice of the settings), the open vault's screen
// with its documents table, and the vault's actions (create, unlock, lock, backup…).
#include <string>

#include "ui/shell/action_table.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

// First launch: "Choisir votre espace Ombrivel".
Html drawRoleChoice(const View& v);
// No vault open, home role: the vault form.
Html drawVaultPanel(const View& v);
// The password field with the unlock/create and reset buttons (also on the
// professional welcome).
Html drawVaultForm(const View& v);
// Settings with no vault open: the trust notice.
Html drawTrustNotice(const View& v);
Html drawVaultScreen(const View& v);
// The documents, newest first: the vault screen's table pages by a hundred
// ("Afficher … documents de plus"); the dossier screen's deep reading draws a shorter
// first batch (long_list.h), as it sits among a dozen other panels.
Html drawDocumentTable(const View& v);
Html drawDeepReadingTable(const View& v);

void registerVaultActions(ActionTable& table);

class App;
// The restore of a backup file's text, once the person has confirmed that it replaces
// the local vault: behind the restore button, and for a backup opened with the program.
// Taken by value: the stored envelope is cut out of it.
void restoreBackupText(App& app, std::string text);

}  // namespace ombrivel
