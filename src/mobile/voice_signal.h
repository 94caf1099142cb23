#pragma once
// The one-line form of a phone confidence signal, written into the composed text of
// an imported packet and read back from it by the dossier screen:
//   Courses accompagnées (fiabilité moyenne 72%) | Pistes à vérifier : PCH | Extrait source : "…"
#include <string>

#include "core/json.h"
#include "core/record_fields.h"
#include "mobile/packet.h"

namespace ombrivel {

// Percentage rounded half up; "fiabilité forte" from 85, "fiabilité moyenne" from 65,
// else "fiabilité à relire".
std::string formatVoiceSignal(const MobileVoiceSignal& signal);

struct ParsedVoiceSignal {
  std::string label;
  std::string confidence;  // e.g. "fiabilité moyenne 72%"; "fiabilité à relire" when absent
  std::string rights;
  std::string quote;
};
OMBRIVEL_RECORD(ParsedVoiceSignal, label, confidence, rights, quote)

// Tolerant reverse of formatVoiceSignal: any line gives a signal, hand-edited or
// unaccented lines included (white space collapsed, accents restored first).
ParsedVoiceSignal parseVoiceSignalLine(const std::string& line);

// Kept by hand: the confidence is written as the double it is (1.0, not 1), as the
// phone's value may well be whole.
Json toJson(const MobileVoiceSignal& signal);

}  // namespace ombrivel
