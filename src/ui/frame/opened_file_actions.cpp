// A file opened with the program (from the file manager, or `ombrivel FILE`): a backup
// goes to the restore, anything else to the phone-packet import. Each path asks its own
// questions; nothing is imported here.
#include <algorithm>

#include "core/json.h"
#include "core/records.h"
#include "ui/frame/interface.h"
#include "ui/mobile/mobile_actions.h"
#include "ui/shell/actions.h"
#include "ui/vault/vault_screens.h"
#include "vault/backup.h"

namespace ombrivel {
namespace {

// By what the file holds, not its name: a backup renamed, or a packet saved as .json,
// still goes where it belongs.
bool isBackupText(const std::string& text) {
  Json record = parseUntrustedJson(text);
  return record.is_object() && jsonText(record, "schema") == kBackupSchema;
}

void openGivenFile(App& app, const Json& args) {
  const std::string name = jsonText(args, "name");
  if (!args.contains("text") || !args["text"].is_string()) {
    const std::string failure = jsonText(args, "failure");
    if (failure == "tooLarge") {
      const double size = std::min(jsonNumber(args, "size", 0), 1e15);
      app.ui().alert("Fichier trop volumineux pour être ouvert dans Ombrivel (" +
                     formatByteSize(static_cast<std::int64_t>(size)) + ") : « " + name + " ».");
    } else {
      app.ui().alert("Le fichier « " + name + " » n'a pas pu être lu. Vérifiez qu'il existe et qu'il est lisible.");
    }
    return;
  }
  const std::string& text = args["text"].get_ref<const std::string&>();
  if (isBackupText(text)) return restoreBackupText(app, text);
  offerOpenedPacket(app, name, jsonNumber(args, "size", static_cast<double>(text.size())), text);
}

}  // namespace

void registerOpenedFileActions(ActionTable& t) { t["openGivenFile"] = openGivenFile; }

}  // namespace ombrivel
