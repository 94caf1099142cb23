#pragma once
// Builds page markup with escaping by default: text added through `text()` or an
// attribute value is always escaped; only `raw()` inserts markup, and it takes the
// output of another builder or a constant.
#include <string>
#include <string_view>

namespace ombrivel {

// & < > " ' → &amp; &lt; &gt; &quot; &#039;
std::string escapeMarkup(std::string_view text);

class Html {
 public:
  Html() = default;
  // Opens an element; attributes are given as name/value pairs and escaped.
  Html& open(std::string_view tag, std::initializer_list<std::pair<std::string_view, std::string_view>> attrs = {});
  Html& close(std::string_view tag);
  // A whole element holding escaped text.
  Html& el(std::string_view tag, std::string_view text,
           std::initializer_list<std::pair<std::string_view, std::string_view>> attrs = {});
  Html& text(std::string_view t);
  Html& raw(const Html& other);
  Html& rawConstant(std::string_view markup);  // only for literal markup in the source
  // Markup this program drew itself from no outside text (the pairing QR code's SVG).
  Html& generated(std::string_view markup);
  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

}  // namespace ombrivel
