#pragma once
// The pure decisions of the update flow: channel, "is it newer", the outcome record
// kept across a restart, the progress line, and the words of a failed check.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"

namespace ombrivel {

inline constexpr int kUpdateCheckTimeoutMs = 45000;
inline constexpr int kUpdateInstallTimeoutMs = 180000;
inline constexpr int kAutomaticCheckDelayMs = 1200;

// "lab" when the version text contains "-lab", else "stable".
std::string updateChannel(const std::string& version);

// Strictly newer by compareVersions: "0.1.159" is not newer than "0.1.159-lab".
bool isNewerVersion(const std::string& offered, const std::string& current);

// The outcome record: {targetVersion, notes?, status, installedAt}.
std::string updateOutcomeRecord(const std::string& targetVersion, const std::optional<std::string>& notes,
                                const std::string& status, const std::string& at);

struct RestoredOutcome {
  std::optional<Json> updateInfo;  // what the screen shows after the restart, if anything
  bool removeKey = false;
};
// What the outcome stored before the last restart means for `appVersion`.
RestoredOutcome restoreUpdateOutcomeFrom(const std::optional<std::string>& stored, const std::string& appVersion,
                                         const std::string& nowIso);

// Whether a check failed only because this page has no signed update service (the
// browser mode): nothing went wrong, there is just nothing to update here.
bool updateServiceMissing(const std::string& error);

// The message of a check that failed with `error`. The service's own words (English,
// for the log) are not repeated when the service is simply missing.
std::string checkFailureMessage(const std::string& error);

// Rounded percentage, at most 100; absent without a known (non-zero) total.
std::optional<int> progressPercent(std::uint64_t downloaded, std::optional<std::uint64_t> total);

// "Progression : 42% (3 / 7 Mo)", the sizes in megabytes of 1 048 576 bytes, rounded;
// the parenthesis only with a known total. Empty when updateInfo has no percentage.
std::string progressLine(const Json& updateInfo);

}  // namespace ombrivel
