#pragma once
// The section "CERFA & Formulaires": the forms library, and below its active form the
// medical certificate assistant with its live coherence panel. Screen code: reads the
// state, returns markup, changes nothing.
#include <optional>
#include <string>

#include "ui/shell/action_table.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"
#include "practitioner/coherence.h"

namespace ombrivel {

// The element the assistant's buttons scroll to, and the active form panel's.
inline constexpr const char* kCertificateAssistantAnchor = "certificate-assistant-anchor";
inline constexpr const char* kSelectedFormPanel = "selected-cerfa-preparation";
inline constexpr const char* kFormResults = "forms-results";

// The whole section: library, active form, assistant (on the open dossier, or on an
// empty one when the vault is locked), then the families that match the search.
Html drawCertificateScreen(const View& v);

// The twelve blocks of the certificate assistant for `vault`.
Html drawCertificateAssistant(const View& v, const Vault& vault);

// The certificate's working text as the person sees it: the text area's content sent
// with the button (`args.text`), else the kept draft, else the text computed from the
// dossier; trimmed and kept as the draft. Refuses with `refusal` when no vault is open.
class App;
std::optional<std::string> takeCertificateWorkingText(App& app, const Json& args, const char* refusal);

// The live check's result area (element `live-coherence-result`), drawn alone while
// the person types.
Html drawLiveCoherenceResult(const CoherenceVerdict& verdict);

void registerCertificateActions(ActionTable& table);

}  // namespace ombrivel
