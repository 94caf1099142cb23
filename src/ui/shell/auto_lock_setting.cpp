/*
 * Converts the auto-lock delay between minutes and text, with 0 standing for "jamais"; a stored
 * text and a choice on screen go through the same parser.
 */
#include "ui/shell/auto_lock_setting.h"

namespace ombrivel {

std::optional<int> parseAutoLockChoice(const std::string& value) {
  if (value == "jamais") return 0;
  // Four characters fit the longest delay, 1440, and keep the sum below from overflowing.
  if (value.empty() || value.size() > 4) return std::nullopt;
  int minutes = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    minutes = minutes * 10 + (c - '0');
  }
  if (minutes < 1 || minutes > kLongestAutoLockMinutes) return std::nullopt;
  return minutes;
}

int autoLockMinutesFromSetting(const std::optional<std::string>& stored) {
  if (!stored) return kDefaultAutoLockMinutes;
  return parseAutoLockChoice(*stored).value_or(kDefaultAutoLockMinutes);
}

std::string autoLockSettingText(int minutes) { return minutes <= 0 ? "jamais" : std::to_string(minutes); }

}  // namespace ombrivel
