// Engine functions of the shared records and download names.
#include "core/clock.h"
#include "core/engine_registry.h"
#include "core/records.h"
#include "core/slug.h"

namespace ombrivel {

void registerCoreEngines(EngineRegistry& r) {
  r.add("formatByteSize", [](const Json& a) {
    double bytes = requireNumber(a, "bytes");
    return Json(formatByteSize(static_cast<std::int64_t>(bytes)));
  });
  r.add("urgencyLevel", [](const Json& a) {
    return Json(toText(urgencyLevel(enumFromText(requireText(a, "urgency"), Urgency::normal))));
  });
  r.add("readingLabel", [](const Json& a) {
    const Json& doc = requireArg(a, "document");
    if (!doc.is_object()) throw EngineInputError("argument objet attendu : document");
    return Json(readingLabel(fromJson<DossierDocument>(doc)));
  });
  r.add("slugify", [](const Json& a) { return Json(slugify(requireText(a, "text"))); });
  r.add("fileTimeStamp", [](const Json& a) {
    std::string at = optionalText(a, "at");
    TimePoint t = now();
    if (!at.empty() && !parseIsoTime(at, t)) throw EngineInputError("date ISO attendue : at");
    return Json(fileTimeStamp(t));
  });
}

}  // namespace ombrivel
