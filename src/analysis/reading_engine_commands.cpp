// Engine functions of the letter reading.
#include <cmath>

#include "analysis/letter_reading.h"
#include "core/engine_registry.h"

namespace ombrivel {

void registerReadingEngines(EngineRegistry& r) {
  r.add("explainDocuments", [](const Json& a) {
    const Json& documents = requireArg(a, "documents");
    if (!documents.is_array()) throw EngineInputError("argument liste attendu : documents");
    int count = 4;
    // An absent or null count keeps the default of 4; zero is accepted.
    if (a.contains("count") && !a["count"].is_null()) {
      const Json& c = a["count"];
      // The type test comes first, so get<double> only runs on a number. 3.0 passes and 2.5 fails
      // on floor. The upper bound keeps the later cast within int.
      if (!c.is_number() || c.get<double>() < 0 || std::floor(c.get<double>()) != c.get<double>() ||
          c.get<double>() > 1e6)
        throw EngineInputError("argument nombre entier positif attendu : count");
      count = static_cast<int>(c.get<double>());
    }
    return toJson(explainDocuments(listFromJson<DossierDocument>(documents), count));
  });
}

}  // namespace ombrivel
