// Engine functions of the document intake, reachable as `ombrivel engine NAME`.
// Paths name local files; opening them is part of the job, so a missing or
// unreadable file gives a `failed` reading rather than an argument error.
#include <cmath>

#include "core/engine_registry.h"
#include "core/records.h"
#include "intake/file_check.h"
#include "intake/import_document.h"
#include "intake/read_file_text.h"
#include "intake/text_review.h"

namespace ombrivel {

namespace {

FileInput fileArgument(const Json& a) {
  return fileInputFromPath(requireText(a, "path"), optionalText(a, "mimeType"));
}

}  // namespace

void registerIntakeEngines(EngineRegistry& r) {
  r.add("readFileText", [](const Json& a) { return toJson(readFileText(fileArgument(a))); });

  r.add("readAndClassifyFile", [](const Json& a) {
    OcrSession ocr;
    return toJson(readAndClassifyFile(fileArgument(a), ocr));
  });

  // {"name", "mimeType"?, "size", "knownKeys"?: [...]} → {"accepted": true} or the refusal.
  r.add("checkFile", [](const Json& a) {
    FileInput f;
    f.name = requireText(a, "name");
    f.mimeType = optionalText(a, "mimeType");
    const double size = requireNumber(a, "size");
    if (!(size >= 0 && size <= 9007199254740991.0) || std::floor(size) != size)
      throw EngineInputError("nombre entier positif attendu : size");
    f.size = static_cast<std::int64_t>(size);
    std::set<std::string> keys;
    for (const Json& k : jsonList(a, "knownKeys"))
      if (k.is_string()) keys.insert(k.get<std::string>());
    if (auto refusal = checkFile(f, keys)) return toJson(*refusal);
    return Json{{"accepted", true}};
  });

  r.add("reviewDocumentText", [](const Json& a) {
    const Json& doc = requireArg(a, "document");
    if (!doc.is_object()) throw EngineInputError("argument objet attendu : document");
    return toJson(reviewDocumentWithText(fromJson<DossierDocument>(doc), optionalText(a, "text")));
  });
}

}  // namespace ombrivel
