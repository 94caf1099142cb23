#include "ui/shell/view.h"

#include "core/clock.h"

namespace ombrivel {

const std::string& View::today() const {
  if (day.empty()) day = todayIso();
  return day;
}

Html drawSectionArea(const Html& inner) {
  Html h;
  h.open("div", {{"class", "content"}, {"id", kSectionArea}});
  h.raw(inner);
  h.close("div");
  return h;
}

}  // namespace ombrivel
