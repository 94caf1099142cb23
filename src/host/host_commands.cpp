/*
 * Turns a command name and a JSON argument object into a call to the QR receiver, installer or
 * update functions, and packs the outcome into a HostReply. invokeHostCommand finds the name in
 * the table held by commands(), runs checkArg over the arguments that entry declares, and only
 * then calls its body. The bodies read their required arguments without testing them again, so a
 * table entry must declare, with the right type, whatever its body reads.
 */
#include "host/host_commands.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "host/qr_receiver.h"
#include "host/update_installer.h"
#include "host/update_service.h"

namespace ombrivel {
namespace {

// OptionalText is the one kind that may be missing or null; checkArg refuses the others in that
// case.
enum class ArgType { Text, OptionalText, WholeNumber, TextList };

struct ArgSpec {
  const char* name;
  ArgType type;
};

using CommandBody = std::function<HostReply(const Json& args)>;

// Exactly one of `run` and `unavailable` is needed: an entry without a body must carry a sentence,
// since a null pointer cannot be made into the reply's std::string.
struct CommandSpec {
  const char* name;
  std::vector<ArgSpec> args;
  CommandBody run;          // runs once the bridge has checked the arguments
  const char* unavailable;  // without a body: the command is not part of this build yet
};

// A whole number the bridge accepted, as an unsigned 64-bit value (a double at 2^64 saturates).
std::uint64_t wholeNumber(const Json& v) {
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Converting a double of 2^64 or more to 64 bits is undefined, and isWholeNumber lets exactly
    // 2^64 through, hence the test before the cast.
    return d >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(d);
  }
  return v.get<std::uint64_t>();
}

HostReply startQrReceiver(const Json& args) {
  QrStartResult r = startLocalQrReceiver(processQrReceiverStore(), args["sessionId"].get<std::string>(),
                                         args["oneTimeToken"].get<std::string>(), wholeNumber(args["ttlSeconds"]),
                                         wholeNumber(args["payloadSizeLimitMb"]));
  if (!r.info) return {false, Json(), r.error};
  return {true, toJson(*r.info), ""};
}

HostReply takeQrPacket(const Json& args) {
  QrTakeResult r = takeLocalQrReceivedPayload(processQrReceiverStore(), args["sessionId"].get<std::string>());
  // The error is tested first because having no packet is not a failure: it is answered as ok with
  // a null value.
  if (!r.error.empty()) return {false, Json(), r.error};
  return {true, r.packet ? toJson(*r.packet) : Json(nullptr), ""};
}

HostReply fetchManifest(const Json& args) {
  Outcome<UpdateManifest> r = fetchUpdateManifest(args["urls"].get<std::vector<std::string>>());
  if (!r.value) return {false, Json(), r.error};
  return {true, updateManifestJson(*r.value), ""};
}

HostReply downloadInstaller(const Json& args) {
  std::optional<std::string> name;
  // checkArg accepts this argument when missing or null, so both cases are sorted out here and
  // leave `name` empty.
  if (args.contains("fileName") && args["fileName"].is_string()) name = args["fileName"].get<std::string>();
  Outcome<DownloadedInstaller> r = downloadUpdateInstaller(args["url"].get<std::string>(), name);
  if (!r.value) return {false, Json(), r.error};
  return {true, downloadedInstallerJson(*r.value), ""};
}

HostReply launchInstaller(const Json& args) {
  Outcome<bool> r = launchUpdateInstaller(args["path"].get<std::string>());
  if (!r.value) return {false, Json(), r.error};
  return {true, Json(nullptr), ""};
}

// The signed update service: each answer is {job} or the job's progress.
HostReply serviceReply(Json value, const std::string& error) {
  // A non-empty error alone marks the failure; whatever value came with it is dropped.
  if (!error.empty()) return {false, Json(), error};
  return {true, std::move(value), ""};
}

HostReply checkUpdates(const Json&) {
  std::string error;
  Json v = startUpdateCheck(error);
  return serviceReply(std::move(v), error);
}

HostReply installUpdate(const Json& args) {
  std::string error;
  Json v = startUpdateInstall(args["version"].get<std::string>(), error);
  return serviceReply(std::move(v), error);
}

HostReply pollUpdate(const Json& args) {
  std::string error;
  Json v = pollUpdateJob(args["job"].get<std::string>(), error);
  return serviceReply(std::move(v), error);
}

HostReply restartApplication(const Json&) {
  std::string error;
  if (!restartIntoUpdate(error)) return {false, Json(), error};
  return {true, Json(nullptr), ""};
}

const std::vector<CommandSpec>& commands() {
  // Built on the first call and never changed afterwards; C++ makes that first initialisation safe
  // even when several threads arrive together.
  static const std::vector<CommandSpec> kCommands = {
      {"start_local_qr_receiver",
       {{"sessionId", ArgType::Text},
        {"oneTimeToken", ArgType::Text},
        {"ttlSeconds", ArgType::WholeNumber},
        {"payloadSizeLimitMb", ArgType::WholeNumber}},
       startQrReceiver, nullptr},
      {"take_local_qr_received_payload", {{"sessionId", ArgType::Text}}, takeQrPacket, nullptr},
      {"fetch_update_manifest", {{"urls", ArgType::TextList}}, fetchManifest, nullptr},
      {"download_update_installer", {{"url", ArgType::Text}, {"fileName", ArgType::OptionalText}},
       downloadInstaller, nullptr},
      {"launch_update_installer", {{"path", ArgType::Text}}, launchInstaller, nullptr},
      // The signed update service of the window (refused in the browser face).
      {"updater_check", {}, checkUpdates, nullptr},
      {"updater_download_and_install", {{"version", ArgType::Text}}, installUpdate, nullptr},
      {"updater_poll", {{"job", ArgType::Text}}, pollUpdate, nullptr},
      {"updater_restart", {}, restartApplication, nullptr},
  };
  return kCommands;
}

// Accepts what an unsigned 64-bit decoder accepts: a JSON integer, or a number with
// no fractional part, from 0 upwards.
bool isWholeNumber(const Json& v) {
  // Must come before the signed test: is_number_integer() is also true for unsigned values, and
  // one above 2^63 - 1 read as int64_t would turn negative and be refused.
  if (v.is_number_unsigned()) return true;
  if (v.is_number_integer()) return v.get<std::int64_t>() >= 0;
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 3.0 passes and 2.5 fails the floor test. The bound, written as 2^64 - 1, rounds to 2^64 as a
    // double, so 2^64 itself passes and wholeNumber brings it down to the maximum.
    return std::isfinite(d) && d >= 0 && std::floor(d) == d && d <= 18446744073709551615.0;
  }
  return false;
}

// Returns the refusal sentence, or an empty string when the argument is acceptable.
std::string checkArg(const Json& args, const ArgSpec& spec) {
  const std::string name = spec.name;
  bool present = args.contains(name) && !args[name].is_null();
  if (!present) {
    if (spec.type == ArgType::OptionalText) return "";
    return "Commande refusee : argument manquant ou nul (" + name + ").";
  }
  const Json& v = args[name];
  switch (spec.type) {
    case ArgType::Text:
    case ArgType::OptionalText:
      if (!v.is_string()) return "Commande refusee : texte attendu pour " + name + ".";
      break;
    case ArgType::WholeNumber:
      if (!isWholeNumber(v)) return "Commande refusee : nombre entier positif attendu pour " + name + ".";
      break;
    case ArgType::TextList:
      if (!v.is_array()) return "Commande refusee : liste de textes attendue pour " + name + ".";
      // One item that is not a string refuses the whole list; an empty list passes.
      for (const auto& item : v)
        if (!item.is_string()) return "Commande refusee : liste de textes attendue pour " + name + ".";
      break;
  }
  return "";
}

}  // namespace

HostReply invokeHostCommand(const std::string& command, const Json& args) {
  for (const auto& spec : commands()) {
    if (command != spec.name) continue;
    // Tested once the name is known, so an unknown command is reported as such whatever its
    // arguments. Commands that take none still need an object, such as {}.
    if (!args.is_object()) return {false, Json(), "Commande refusee : arguments attendus sous forme d'objet."};
    // Checked in the table's order, stopping at the first refusal. Arguments the entry does not
    // declare are ignored.
    for (const auto& arg : spec.args) {
      std::string refusal = checkArg(args, arg);
      if (!refusal.empty()) return {false, Json(), refusal};
    }
    if (spec.run) return spec.run(args);
    return {false, Json(), spec.unavailable};
  }
  return {false, Json(), "Commande inconnue : " + command + "."};
}

// `value` is present on every success, even when null, and `error` only on failure, so `ok` is the
// key to read first.
Json invokeHostCommandJson(const std::string& command, const Json& args) {
  HostReply r = invokeHostCommand(command, args);
  if (r.ok) return Json{{"ok", true}, {"value", r.value}};
  return Json{{"ok", false}, {"error", r.error}};
}

}  // namespace ombrivel
