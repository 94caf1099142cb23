/*
 * Takes the decisions of the update flow from its arguments alone, with no clock, store or shared
 * state of its own. The text built by `updateOutcomeRecord` is what `restoreUpdateOutcomeFrom`
 * reads back later, so the two must agree on field names and on the "failed" status. The caller
 * supplies the times and has to carry out `removeKey` itself.
 */
#include "updates/update_flow.h"

#include <algorithm>
#include <cmath>

#include "core/version_compare.h"

namespace ombrivel {
namespace {

// Changes ASCII letters only, whatever the locale; the bytes of accented UTF-8 letters pass
// through untouched.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::string updateChannel(const std::string& version) {
  return version.find("-lab") != std::string::npos ? "lab" : "stable";
}

bool isNewerVersion(const std::string& offered, const std::string& current) {
  return compareVersions(offered, current) > 0;
}

std::string updateOutcomeRecord(const std::string& targetVersion, const std::optional<std::string>& notes,
                                const std::string& status, const std::string& at) {
  Json record = Json::object();
  record["targetVersion"] = targetVersion;
  if (notes) record["notes"] = *notes;
  record["status"] = status;
  // Written for a failed attempt as well, despite the key's name. On restore it becomes
  // `checkedAt`.
  record["installedAt"] = at;
  return record.dump();
}

RestoredOutcome restoreUpdateOutcomeFrom(const std::optional<std::string>& stored, const std::string& appVersion,
                                         const std::string& nowIso) {
  RestoredOutcome out;
  if (!stored) return out;
  Json record = parseUntrustedJson(*stored);
  // Text that does not parse fails this test too. It could never yield a message, so the caller is
  // told to remove it.
  if (!record.is_object()) {
    out.removeKey = true;
    return out;
  }
  const std::string target = jsonText(record, "targetVersion");
  // Nothing is shown and the record stays stored when it names no target, or when the target is
  // newer than the running version, as with 0.1.160 against 0.1.159.
  if (target.empty() || isNewerVersion(target, appVersion)) return out;
  // Any status other than "failed", even a missing one, counts as installed.
  const bool failed = jsonText(record, "status") == "failed";
  Json info = Json::object();
  info["status"] = failed ? "error" : "installed";
  info["message"] = failed ? "La tentative précédente n'a pas pu finaliser la mise à jour. Le logiciel actuel reste "
                             "utilisable."
                           : "Ombrivel " + appVersion + " est installé. Mise à jour finalisée après redémarrage.";
  info["currentVersion"] = appVersion;
  info["latestVersion"] = target;
  info["channel"] = updateChannel(appVersion);
  if (record.contains("notes") && record["notes"].is_string()) info["notes"] = record["notes"];
  const std::string at = jsonText(record, "installedAt");
  info["checkedAt"] = at.empty() ? nowIso : at;
  out.updateInfo = std::move(info);
  // A success is reported once and then removed; a failure stays stored.
  out.removeKey = !failed;
  return out;
}

bool updateServiceMissing(const std::string& error) {
  const std::string lower = lowerAscii(error);
  // One match anywhere in the text is enough. The words must be lower case, because they are
  // compared with the lowered error.
  for (const char* word : {"updater", "plugin", "invoke", "not available", "unavailable", "forbidden", "permission"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

std::string checkFailureMessage(const std::string& error) {
  if (updateServiceMissing(error))
    return "La vérification directe nécessite l'application Ombrivel installée : dans le navigateur, Ombrivel ne se "
           "met pas à jour lui-même. Rien n'est à faire ici, la fenêtre de l'application reçoit les mises à jour "
           "signées.";
  const std::string detail = error.empty() ? "erreur inconnue" : error;
  return "Vérification impossible pour le moment. Le logiciel reste utilisable. Détail : " + detail;
}

std::optional<int> progressPercent(std::uint64_t downloaded, std::optional<std::uint64_t> total) {
  // A zero total would mean dividing by zero, so it is treated like an unknown one.
  if (!total || *total == 0) return std::nullopt;
  // Converting before dividing avoids integer division: 2 bytes of 3 give 66.67, rounded to 67.
  // The cap below covers a download that exceeds the announced total.
  double p = std::round(static_cast<double>(downloaded) / static_cast<double>(*total) * 100.0);
  return static_cast<int>(std::min(100.0, p));
}

std::string progressLine(const Json& info) {
  if (!info.contains("progressPercent") || !info["progressPercent"].is_number()) return "";
  // The cast drops decimals, so 42.9 prints as 42, unlike the sizes below, which are rounded.
  std::string line = "Progression : " + std::to_string(static_cast<long long>(info["progressPercent"].get<double>())) + "%";
  if (info.contains("downloadTotalBytes") && info["downloadTotalBytes"].is_number()) {
    auto mo = [](double bytes) { return std::to_string(static_cast<long long>(std::round(bytes / 1048576.0))); };
    // A missing `downloadedBytes` counts as 0, while a missing total leaves out the whole
    // parenthesis.
    line += " (" + mo(jsonNumber(info, "downloadedBytes", 0)) + " / " + mo(info["downloadTotalBytes"].get<double>()) +
            " Mo)";
  }
  return line;
}

}  // namespace ombrivel
