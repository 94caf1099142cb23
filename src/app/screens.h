#pragma once
// Screens drawn by the frame. Each takes the view and returns markup; none changes state.
#include <string>

#include "app/html.h"
#include "app/view.h"

namespace ombrivel {

// First launch: "Choisir votre espace Ombrivel".
Html drawRoleChoice(const View& v);
// A protected section asked for with no vault open.
Html drawLockedPanel(const View& v, const std::string& section);
// No vault open: the vault form (home role) or the professional welcome (pro role).
Html drawVaultPanel(const View& v);
Html drawProWelcome(const View& v);
// The password field with the unlock/create and reset buttons, shared by both.
Html drawVaultForm(const View& v);
// Settings with no vault open: the trust notice.
Html drawTrustNotice(const View& v);

// Home role with a vault open: the three cards above every screen.
Html drawHomeCards(const View& v);
Html drawHomeScreen(const View& v);
Html drawProDashboard(const View& v);
Html drawHelpScreen(const View& v);
Html drawVaultScreen(const View& v);
Html drawSettingsScreen(const View& v);
Html drawDocumentTable(const View& v);
Html drawImportScreen(const View& v);

// The element that holds the section, which a printable report takes the place of.
inline constexpr const char* kSectionArea = "section-area";
Html drawSectionArea(const Html& inner);


}  // namespace ombrivel
