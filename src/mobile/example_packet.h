#pragma once
// Packets the desktop builds itself: the fictitious example offered on the mobile
// screen (no real person's data), and the packet of a dictation pasted on the desktop.
#include <string>

#include "core/json.h"

namespace ombrivel {

// A noisy CDAPH refusal letter as the phone's OCR would read it, one dictated note,
// the person's daily functioning and one coherence alert. `now` dates the packet and
// its coherence check.
Json exampleMobilePacket(const std::string& now);

// A dictation typed or pasted on the desktop, as the phone would have sent it.
Json dictationPacket(const std::string& text, const std::string& now);

}  // namespace ombrivel
