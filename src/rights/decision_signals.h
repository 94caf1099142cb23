#pragma once
// Figures and mentions read in decision letters: incapacity rates, RSDAE, the appeal
// route, the PCH criteria evoked, and the refusals whose reason was not read.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "rights/aid_decisions.h"
#include "rights/rights_text.h"

namespace ombrivel {

struct DecisionSignals {
  std::vector<int> incapacityRates;  // 0..100, distinct, largest first
  bool rsdaeMentioned = false;
  bool recourseDeadlineMentioned = false;
  std::vector<std::string> pchCriteriaMentioned;
  std::vector<std::string> missingOfficialReasons;  // labels of refusals without a reason read
};
OMBRIVEL_RECORD(DecisionSignals, incapacityRates, rsdaeMentioned, recourseDeadlineMentioned, pchCriteriaMentioned,
                missingOfficialReasons)

// Rates come from «taux … N %» (at most 80 non-digits between) and from
// «N % … incapacite|taux|handicap» (at most 60 units that are neither a-z nor digits
// between, so «50 % d'incapacité» gives none). Values above 100 are dropped.
DecisionSignals readDecisionSignals(const RightsText& text, const std::vector<AidDecision>& decisions);

}  // namespace ombrivel
