// Pairing with the phone by QR code: the session, the receiver the host opens for it,
// and the collection of the packet every 1.5 s on the interface's own timer.
//
// Collections never overlap: each runs to its end on the interface thread, and the
// next timer is only armed once it has. Each arming carries a number; starting or
// stopping a collection changes it, so a timer armed for an earlier session does
// nothing when it fires.
#include <cmath>

#include "ui/shell/actions.h"
#include "core/clock.h"
#include "exports/downloads.h"
#include "ui/mobile/mobile_actions.h"
#include "mobile/qr_code.h"
#include "mobile/qr_session.h"

namespace ombrivel {
namespace {

// Pairs with a phone and brings its packet to the ordinary import. startQrPairing builds a
// session, asks the host to listen for it and stores the result in localQrTransfer, which the
// mobile screen draws. If the host listens, startPolling begins asking for the packet; otherwise
// the QR code is shown with no collection. Once a packet arrives, collect stops the polling and
// confirmReceivedPacket asks the person before importMobilePacketText runs. The session polled,
// the timer number and the busy flag live in AppState, and stopPolling resets them together.
constexpr const char* kPollTimer = "qrPoll";

// Clearing the session keeps armNextCollection from arming again, and the new number disowns a
// timer already on its way.
void stopPolling(AppState& s) {
  s.qrPollSession.clear();
  ++s.qrPollTimer;
  s.qrBusy = false;
}

// Called after every collection, whatever its result: if collect stopped the polling, the empty
// session makes this a no-op. The number travels as text and is compared as text in onPollTimer.
void armNextCollection(App& app) {
  const AppState& s = app.state();
  if (s.qrPollSession.empty()) return;
  app.addEffect(Json{{"type", "timer"},
                     {"id", kPollTimer},
                     {"ms", kQrPollMillis},
                     {"args", Json{{"timer", std::to_string(s.qrPollTimer)}}}});
}

// The exact instant of expiry already counts as expired. A date that cannot be parsed counts as
// not expired.
bool expired(const Json& session) {
  TimePoint at;
  return parseIsoTime(jsonText(session, "expiresAt"), at) && now() >= at;
}

// A refusal drops the payload here: the stored transfer keeps just the status, size and time of
// arrival.
void confirmReceivedPacket(App& app, const Json& packet) {
  AppState& s = app.state();
  const int k = receivedKilobytes(jsonNumber(packet, "bytes", 0));
  if (!app.ui().confirm("Paquet mobile reçu par QR local (" + std::to_string(k) +
                        " Ko).\n\nVoulez-vous le relire et l'importer dans le coffre local ?")) {
    s.lastAction = "Paquet QR local reçu, import annulé par l'utilisateur";
    app.render();
    return;
  }
  importMobilePacketText(app, jsonText(packet, "payload"), "QR local Ombrivel", "qr");
}

// One collection for `sessionId`.
void collect(App& app, const std::string& sessionId) {
  // `sessionId` may be a reference to s.qrPollSession itself, as when onPollTimer calls.
  // stopPolling empties it, so it must not be read after that call.
  AppState& s = app.state();
  if (s.qrBusy) return;
  // The transfer on screen may have been replaced since; a packet is collected just for the
  // session still shown.
  if (!s.localQrTransfer || jsonText((*s.localQrTransfer)["session"], "sessionId") != sessionId) {
    stopPolling(s);
    return;
  }
  if (expired((*s.localQrTransfer)["session"])) {
    stopPolling(s);
    s.lastAction = "Session QR locale expirée";
    app.render();
    return;
  }
  std::optional<Json> reply;
  {
    // Cleared however the call ends, so a failed turn never stops the next ones.
    struct Busy {
      bool& flag;
      explicit Busy(bool& f) : flag(f) { flag = true; }
      ~Busy() { flag = false; }
    } busy(s.qrBusy);
    reply = app.ui().invokeHost("take_local_qr_received_payload", Json{{"sessionId", sessionId}});
  }
  if (!reply) {  // no host any more
    stopPolling(s);
    return;
  }
  if (!jsonBool(*reply, "ok")) {
    s.lastError = "Lecture QR locale impossible : " + jsonText(*reply, "error");
    stopPolling(s);
    app.render();
    return;
  }
  const Json& packet = reply->contains("value") ? (*reply)["value"] : Json();
  // The session is left in place, so the caller arms the next timer and the wait goes on.
  if (!packet.is_object()) return;  // nothing arrived yet
  // Stopped before the question, so that no further collection is armed while the person decides
  // or the import runs.
  stopPolling(s);
  Json& transfer = *s.localQrTransfer;
  transfer["receiverStatus"] = "received";
  transfer["receivedBytes"] = jsonNumber(packet, "bytes", 0);
  transfer["receivedAt"] = jsonText(packet, "receivedAt");
  s.lastAction = "Paquet QR local reçu depuis " + jsonText(packet, "remoteAddr");
  // Draws the received status before the dialog opens.
  app.render();
  confirmReceivedPacket(app, packet);
}

void startPolling(App& app, const std::string& sessionId) {
  AppState& s = app.state();
  // Takes a new number first, which makes any timer of the previous session stale, then collects
  // once without waiting for the first delay.
  stopPolling(s);
  s.qrPollSession = sessionId;
  collect(app, sessionId);
  armNextCollection(app);
}

void onPollTimer(App& app, const Json& args) {
  AppState& s = app.state();
  // A timer armed with "4" is ignored once a new pairing has moved the counter to 5.
  if (s.qrPollSession.empty() || jsonText(args, "timer") != std::to_string(s.qrPollTimer)) return;  // stale
  collect(app, s.qrPollSession);
  armNextCollection(app);
}

void startQrPairing(App& app, const std::string& mode) {
  AppState& s = app.state();
  if (!s.vault) {
    s.lockedSection = "mobile";
    noticeMobile(app, "qr", "Ouvrez ou créez un coffre local avant de recevoir un paquet mobile par QR.", true);
    return;
  }
  const std::string createdAt = nowIso();
  Json session = newQrSession(mode, s.pageHost, s.pagePort, createdAt);
  std::string status = "pairing-only";
  Json endpoint = nullptr;
  std::optional<Json> reply = app.ui().invokeHost(
      "start_local_qr_receiver", Json{{"sessionId", session["sessionId"]},
                                      {"oneTimeToken", session["oneTimeToken"]},
                                      {"ttlSeconds", kQrSessionSeconds},
                                      {"payloadSizeLimitMb", kQrPayloadLimitMb}});
  // Three outcomes: a usable endpoint means listening; a reply without one is kept in lastError;
  // no reply at all falls back to pairing alone without an error.
  if (reply && jsonBool(*reply, "ok") && reply->contains("value") && (*reply)["value"].is_object()) {
    endpoint = (*reply)["value"];
    status = "listening";
    session = withReceiverEndpoint(std::move(session), endpoint);
  } else if (reply) {
    const std::string error = jsonText(*reply, "error");
    s.lastError = "Réception QR locale indisponible : " + (error.empty() ? "réponse inattendue de l'application." : error);
  }
  Json transfer = Json::object();
  transfer["session"] = session;
  // Encodes the whole session, so it must come after withReceiverEndpoint for the code to include
  // the endpoint.
  transfer["qrSvg"] = qrCodeSvg(session.dump());
  transfer["createdAt"] = createdAt;
  transfer["receiverStatus"] = status;
  transfer["receiverEndpoint"] = endpoint;
  // Stored before startPolling, whose first collection compares its session with this one and
  // would stop if it were absent.
  s.localQrTransfer = std::move(transfer);

  const std::string label = jsonText(session, "receiverLabel");
  if (endpoint.is_object()) {
    s.lastAction = "QR local prêt, en attente du téléphone : " + label;
    startPolling(app, jsonText(session, "sessionId"));
  } else {
    // Ends any collection left from an earlier session, since this one has no receiver to ask.
    stopPolling(s);
    s.lastAction = "QR local prêt en mode secours : " + label;
  }
  app.render();
  app.addEffect(Json{{"type", "scroll"}, {"target", "local-qr-transfer-card"}, {"block", "center"}});
}

void copyQrSession(App& app, const Json&) {
  AppState& s = app.state();
  // With no session to copy, the click starts a pairing in the patient mode instead; the download
  // does the same.
  if (!s.localQrTransfer) return startQrPairing(app, "patient-pc");
  const Json& session = (*s.localQrTransfer)["session"];
  if (!app.ui().writeClipboard(session.dump(2))) {
    app.reportError("Copie impossible : le presse-papiers n'est pas disponible.");
    app.render();
    return;
  }
  s.lastAction = "Session QR locale copiée";
  noticeMobile(app, "qr",
               "Session QR locale copiée. Elle expire vite et doit être confirmée sur le téléphone avant tout envoi.",
               false);
}

void downloadQrSession(App& app, const Json&) {
  AppState& s = app.state();
  if (!s.localQrTransfer) return startQrPairing(app, "patient-pc");
  offerDownload(app, downloadJson(qrSessionFileName(now()), (*s.localQrTransfer)["session"]));
  s.lastAction = "Session QR locale téléchargée";
  app.render();
}

}  // namespace

void registerQrPairingActions(ActionTable& t) {
  t["startQrPairing"] = [](App& app, const Json& a) {
    startQrPairing(app, jsonText(a, "mode") == "professional-pc" ? "professional-pc" : "patient-pc");
  };
  t["copyQrSession"] = copyQrSession;
  t["downloadQrSession"] = downloadQrSession;
  // The timer effect carries the id "qrPoll" and is handled under "timer:qrPoll", so both are
  // built from the same constant.
  t[std::string("timer:") + kPollTimer] = onPollTimer;
}

}  // namespace ombrivel
