#pragma once
// The pairing session a phone scans to send a packet to this computer over the local
// network: a short-lived record with a one-time token, shown as a QR code. The
// interface asks the host for a receiver and polls it; these functions only build and
// read the record.
#include <string>

#include "core/clock.h"
#include "core/json.h"

namespace ombrivel {

inline constexpr int kQrSessionSeconds = 300;
inline constexpr int kQrPollMillis = 1500;
inline constexpr int kQrPayloadLimitMb = 50;
inline constexpr int kQrTokenBytes = 24;

// A new session record for `mode` ("professional-pc"; anything else is "patient-pc"),
// members in their stored order. The desktop host is the page's own host unless it is
// empty or "localhost"; the port is the page's (0 when it has none). `now` is an ISO
// time; the session expires kQrSessionSeconds later. Throws std::invalid_argument when
// `now` is not a date, std::runtime_error when no secure random bytes can be had.
Json newQrSession(const std::string& mode, const std::string& pageHost, int pagePort, const std::string& now);

// The session pointed at a started receiver: desktopHost, desktopPort, uploadPath and
// uploadUrl take the endpoint's host, port, path and uploadUrl, in place. A member the
// endpoint lacks (or gives with the wrong type) keeps the session's value.
Json withReceiverEndpoint(Json session, const Json& endpoint);

// A received packet's size as announced to the user: kilobytes, rounded, at least 1.
int receivedKilobytes(double bytes);

// The expiry as a French reader sees it on a clock: "HH:MM" in the local time zone.
// A text that is not a date is returned as it is.
std::string qrExpiryClock(const std::string& expiresAtIso);

// "ombrivel-session-qr-locale-2026-06-12-08-30-00.json": the name under which the
// session record is downloaded.
std::string qrSessionFileName(TimePoint at);

}  // namespace ombrivel
