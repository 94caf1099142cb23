#pragma once
// The summary the desktop hands to the phone: readiness scores, what is missing, what is
// solid, next actions and the current coherence alerts. It carries no document and no
// read text, so moving it to the phone moves nothing the person has not already seen.
#include <string>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

// Members in order: schema, source, appVersion, createdAt (`now`), role ("home" or "pro",
// as given), dossier {documentsCount, status (the status label), score,
// completenessScore, defensibilityScore, explanation, missing (first 10), strengths
// (first 10), nextActions (first 8)}, coherence (coherenceSummary of the draft),
// coherenceFindings (its findings again), guardrails, privacy.
Json buildDesktopSummary(const Vault& vault, const std::string& role, const std::string& liveCoherenceDraft,
                         const std::string& now);

}  // namespace ombrivel
