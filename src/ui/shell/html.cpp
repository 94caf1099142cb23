/*
 * Appends markup to one string in call order, escaping text and attribute values on the way. Tag
 * and attribute names go in as given, and callers pair open and close themselves. The builder
 * methods return the same object, so calls can be chained.
 */
#include "ui/shell/html.h"

namespace ombrivel {

std::string escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Escaping both quotes lets one function serve element text and the double-quoted values
      // that open() writes.
      case '\'': out += "&#039;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

Html& Html::open(std::string_view tag, std::initializer_list<std::pair<std::string_view, std::string_view>> attrs) {
  out_ += '<';
  out_ += tag;
  for (const auto& [name, value] : attrs) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += escapeMarkup(value);
    out_ += '"';
  }
  out_ += '>';
  return *this;
}

Html& Html::close(std::string_view tag) {
  out_ += "</";
  out_ += tag;
  out_ += '>';
  return *this;
}

Html& Html::el(std::string_view tag, std::string_view t,
               std::initializer_list<std::pair<std::string_view, std::string_view>> attrs) {
  open(tag, attrs);
  text(t);
  return close(tag);
}

Html& Html::text(std::string_view t) {
  out_ += escapeMarkup(t);
  return *this;
}

// Copied as it stands: text() would escape it a second time and turn &lt; into &amp;lt;.
Html& Html::raw(const Html& other) {
  out_ += other.out_;
  return *this;
}

Html& Html::rawConstant(std::string_view markup) {
  out_ += markup;
  return *this;
}

Html& Html::generated(std::string_view markup) {
  out_ += markup;
  return *this;
}

}  // namespace ombrivel
