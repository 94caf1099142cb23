#include "ui/shell/view.h"

#include "core/clock.h"

#include <functional>

namespace ombrivel {

const std::string& View::today() const {
  if (day.empty()) day = todayIso();
  return day;
}

Html drawStatusLine(const std::string& message, const std::string& cssClass) {
  Html h;
  h.open("div", {{"class", cssClass}, {"role", "status"}, {"aria-live", "polite"}});
  // The page's morphing keeps an element whose id is unchanged and replaces one whose id
  // differs: the id follows the message. A paragraph, since a span's text would be
  // merged into its parent's rather than added as a child.
  h.el("p", message, {{"id", "annonce-" + std::to_string(std::hash<std::string>{}(message))}});
  h.close("div");
  return h;
}

Html drawSectionArea(const Html& inner) {
  Html h;
  h.open("div", {{"class", "content"}, {"id", kSectionArea}});
  h.raw(inner);
  h.close("div");
  return h;
}

}  // namespace ombrivel
