#include "mobile/qr_session.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "core/french_date.h"
#include "core/ids.h"

namespace ombrivel {
namespace {

// A phone cannot reach "localhost" of the computer; this name tells the phone's user
// which machine to look for when the receiver could not be started.
constexpr const char* kFallbackHost = "pc-local-ombrivel";

}  // namespace

Json newQrSession(const std::string& mode, const std::string& pageHost, int pagePort, const std::string& now) {
  std::string expiresAt;
  if (!isoPlusSeconds(now, kQrSessionSeconds, expiresAt))
    throw std::invalid_argument("Date ISO attendue pour la session QR : " + now);
  const bool professional = mode == "professional-pc";
  Json s = Json::object();
  s["schema"] = "ombrivel.local-qr-transfer.v1";
  s["scheme"] = "ombrivel-local-transfer";
  s["protocolVersion"] = 1;
  s["desktopProtocol"] = "http";
  s["desktopHost"] = pageHost.empty() || pageHost == "localhost" ? std::string(kFallbackHost) : pageHost;
  s["desktopPort"] = pagePort > 0 && pagePort <= 65535 ? pagePort : 0;
  s["uploadPath"] = "/ombrivel-local-transfer";
  s["uploadUrl"] = "";
  s["sessionId"] = randomUuid();
  s["oneTimeToken"] = randomHex(kQrTokenBytes);
  s["expiresAt"] = expiresAt;
  s["receiverLabel"] =
      professional ? "Patient vers logiciel professionnel Ombrivel" : "Patient vers son ordinateur Ombrivel";
  s["receiverMode"] = professional ? "professional-pc" : "patient-pc";
  s["sameNetworkRequired"] = true;
  s["noCloudRelay"] = true;
  s["explicitUserConsent"] = true;
  s["payloadSizeLimitMb"] = kQrPayloadLimitMb;
  return s;
}

Json withReceiverEndpoint(Json session, const Json& endpoint) {
  if (!endpoint.is_object()) return session;
  auto copyText = [&](const char* from, const char* to) {
    auto it = endpoint.find(from);
    if (it != endpoint.end() && it->is_string()) session[to] = *it;
  };
  copyText("host", "desktopHost");
  auto port = endpoint.find("port");
  if (port != endpoint.end() && port->is_number()) session["desktopPort"] = *port;
  copyText("path", "uploadPath");
  copyText("uploadUrl", "uploadUrl");
  return session;
}

int receivedKilobytes(double bytes) {
  // Half a kilobyte rounds up; anything smaller (and a size that is not a number)
  // reads as 1 Ko, so an arrived packet is never announced as empty.
  double k = std::floor(bytes / 1024 + 0.5);
  if (!(k >= 1)) return 1;
  return k >= INT_MAX ? INT_MAX : static_cast<int>(k);
}

std::string qrExpiryClock(const std::string& expiresAtIso) { return frenchClockTime(expiresAtIso); }

std::string qrSessionFileName(TimePoint at) { return "ombrivel-session-qr-locale-" + fileTimeStamp(at) + ".json"; }

}  // namespace ombrivel
