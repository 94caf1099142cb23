#pragma once
// The setting "Verrouiller après … minutes sans activité", as the settings store keeps
// it: a whole number of minutes, or "jamais".
#include <optional>
#include <string>

namespace ombrivel {

inline constexpr int kDefaultAutoLockMinutes = 10;
inline constexpr int kLongestAutoLockMinutes = 24 * 60;
// The delays offered on the settings screen (minutes), before "jamais".
inline constexpr int kAutoLockChoices[] = {1, 2, 5, 10, 15, 30, 60};

// 0 for "jamais"; a stored text that is neither a whole number of minutes from 1 to a
// day nor "jamais" (or nothing stored) gives the default.
int autoLockMinutesFromSetting(const std::optional<std::string>& stored);
// The stored text of a delay (0: "jamais").
std::string autoLockSettingText(int minutes);
// What the person chose on the settings screen; none when it is not a valid choice.
std::optional<int> parseAutoLockChoice(const std::string& value);

}  // namespace ombrivel
