#pragma once
// Functional limitations and medical elements named in the dossier text. Each is a
// fixed French finding, listed once, in a fixed order; the tests are substring tests
// on the folded text, so "irm" is also found inside "confirmer" — by design, the
// findings are leads to verify, not facts.
#include <string>
#include <vector>

#include "rights/rights_text.h"

namespace ombrivel {

// Walking distance (with "Mobilité très réduite possible" below 200 m), standing and
// sitting limits in minutes, driving, work, human help, fatigue, pain.
std::vector<std::string> detectLimitations(const RightsText& text);

// Neuropathy, EMG, MRI, ALD, areflexia, medical certificate.
std::vector<std::string> detectMedicalEvidence(const RightsText& text);

// The walking distance written in a "Marche limitée détectée : environ N m" finding,
// or -1 when `limitations` holds none.
long walkingMetresFromLimitations(const std::vector<std::string>& limitations);

}  // namespace ombrivel
