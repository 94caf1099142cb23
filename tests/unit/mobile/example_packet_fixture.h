#pragma once
// The fictitious example packet the mobile screen offers ("Charger exemple mobile
// fictif"), dated at a fixed time so results can be compared: a noisy CDAPH letter, one
// dictation, the person's functional reality and one coherence finding.
#include "core/json.h"
#include "mobile/example_packet.h"

namespace ombrivel::testing {

inline Json examplePacket() { return exampleMobilePacket("2026-06-12T08:30:00.000Z"); }

}  // namespace ombrivel::testing
