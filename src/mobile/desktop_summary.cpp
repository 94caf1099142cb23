/*
 * Gathers the dossier's scores and the coherence result into one JSON object with a fixed schema
 * name. The score is computed first because the next actions are derived from it as well as from
 * the vault. The time is passed in, so the function reads no clock itself.
 */
#include "mobile/desktop_summary.h"

#include <algorithm>
#include <vector>

#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "core/version.h"
#include "practitioner/coherence.h"

namespace ombrivel {

namespace {

// The phone shows short lists; the rest stays on the desktop.
constexpr std::size_t kMaxMissing = 10;
constexpr std::size_t kMaxStrengths = 10;
constexpr std::size_t kMaxNextActions = 8;  // nextActions keeps to it today; the phone relies on it

Json firstOf(const std::vector<std::string>& items, std::size_t count) {
  // The smaller of count and size bounds the range: with a count of 10, 12 strengths give 10 and 3
  // give 3, and an empty list gives an empty JSON array.
  return Json(std::vector<std::string>(items.begin(), items.begin() + std::min(count, items.size())));
}

}  // namespace

Json buildDesktopSummary(const Vault& vault, const std::string& role, const std::string& liveCoherenceDraft,
                         const std::string& now) {
  const DossierScore score = dossierScore(vault);
  Json coherence = coherenceSummary(vault, liveCoherenceDraft, now);
  // Copied out before coherence is moved into the result below; read after the move, the findings
  // would be gone.
  Json findings = coherence["findings"];
  return Json{
      {"schema", "ombrivel.desktop-summary.v1"},
      {"source", "Ombrivel Logiciel"},
      {"appVersion", kAppVersion},
      {"createdAt", now},
      {"role", role},
      {"dossier",
       {{"documentsCount", vault.documents.size()},
        {"status", dossierStatusLabel(score.status)},
        {"score", score.score},
        {"completenessScore", score.completenessScore},
        {"defensibilityScore", score.defensibilityScore},
        {"explanation", score.explanation},
        {"missing", firstOf(score.missing, kMaxMissing)},
        {"strengths", firstOf(score.strengths, kMaxStrengths)},
        {"nextActions", firstOf(nextActions(vault, score), kMaxNextActions)}}},
      {"coherence", std::move(coherence)},
      {"coherenceFindings", std::move(findings)},
      {"guardrails",
       {{"human_review_required", true}, {"no_right_guarantee", true}, {"coherence_alerts_non_blocking", true}}},
      {"privacy", {{"localExport", true}, {"userMustReview", true}, {"noRightsPromise", true}}},
  };
}

}  // namespace ombrivel
