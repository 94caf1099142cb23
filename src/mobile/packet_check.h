#pragma once
// What the desktop tells the user before importing single packets: warnings (the
// import may go on after the user agrees) and blockers (it may not).
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"

namespace ombrivel {

// Phone versions the packet reader was checked against; the oldest is also the
// version written on a dictation pasted on the desktop.
inline constexpr const char* kOldestMobileVersion = "0.1.64";
inline constexpr const char* kNewestTestedMobileVersion = "0.1.123";

struct MobilePacketCheck {
  std::vector<std::string> warnings;  // without duplicates
  std::vector<std::string> blockers;
};
OMBRIVEL_RECORD(MobilePacketCheck, warnings, blockers)

// Per packet, numbered from 1: a foreign schema, a missing, older or newer phone
// version, a document without name nor text (warnings); neither a document nor a
// dictation (blocker). No packet at all is a blocker of its own. An element that
// is not an object reads as an empty packet.
MobilePacketCheck checkMobilePackets(const std::vector<Json>& packets);

}  // namespace ombrivel
