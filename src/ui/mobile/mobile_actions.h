#pragma once
// The import of phone packets as the person lives it: refusals and questions first,
// then one write of every document, the history and the timeline.
#include <string>
#include <vector>

#include "ui/shell/app.h"
#include "core/json.h"

namespace ombrivel {

// Says `text` next to the mobile screen's group of controls `control` ("qr", "file",
// "packet", "dictation"; AppState::mobileNotice) and redraws. When the person is on
// another screen (a packet opened from the file manager, a QR packet collected while
// reading the dossier) or `control` is empty, a dialog says it instead.
void noticeMobile(App& app, const std::string& control, const std::string& text, bool problem);

// The common path of a chosen file, a pasted packet and a packet received by QR.
// `sourceLabel` names where the text came from in the "nothing to import" message;
// refusals are said next to `control` (see noticeMobile).
void importMobilePacketText(App& app, const std::string& text, const std::string& sourceLabel,
                            const std::string& control);

// A packet file opened with the program (from the file manager): refused from its size
// first, then asked about by name, since the person did not start this import from
// the mobile screen; the usual questions of the import follow. With no real vault open
// it waits for one (AppState::actionOnceVaultOpens) and says so.
void offerOpenedPacket(App& app, const std::string& name, double size, const std::string& text);

// Writes single packets already read (and accepted) into the open vault, saves it and
// opens the dossier. Nothing happens without a vault or without packets.
void importMobilePackets(App& app, const std::vector<Json>& packets, const std::vector<std::string>& warnings);

// The pairing buttons, the copy and download of the session, and the collection
// timer (qr_actions.cpp).
void registerQrPairingActions(ActionTable& table);

}  // namespace ombrivel
