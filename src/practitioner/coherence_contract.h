#pragma once
// The live-coherence contract shared with the phone application: the same schema, levels
// and actions on both sides, so an alert written by one is read unchanged by the other.
#include <string>
#include <vector>

#include "core/json.h"

namespace ombrivel {

// The constant contract record, members in their exchanged order: schema, status,
// purpose, principles, levels, actions, contexts, requiredUi, forbiddenPhrases,
// safePhrases.
const Json& coherenceContract();

// The contract's `schema` text.
std::string coherenceContractSchema();

// The contract's three action records ({id, label, blocking}): correct, justify, ignore.
const Json& coherenceActionRecords();

// Their labels, in the same order: what a finding lists as its actions.
const std::vector<std::string>& coherenceActionLabels();

}  // namespace ombrivel
