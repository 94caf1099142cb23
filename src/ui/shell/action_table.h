#pragma once
// Actions by the name the page sends: data-action="name"; field input as
// "input:<field>"; timers as "timer:<id>".
#include <functional>
#include <map>
#include <string>

#include "core/json.h"

namespace ombrivel {

class App;

using ActionFn = std::function<void(App&, const Json& args)>;
using ActionTable = std::map<std::string, ActionFn>;

}  // namespace ombrivel
