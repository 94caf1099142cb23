// Arbitrary text given to parseUntrustedJson, the one reader of JSON from outside: it
// must accept exactly the JSON texts nested at most kMaxJsonDepth levels, read them as
// the general parser does, and refuse everything else with one of its two sentences,
// the one that matches why. Copying a tree recurses once per level, so nothing here
// copies or compares a tree that may be deeper than the limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "fuzz_check.h"
#include "tree_depth.h"

namespace {

using ombrivel::Json;
using ombrivel::kMaxJsonDepth;
using ombrivel::fuzz::check;
using ombrivel::fuzz::treeDepth;

const std::string kNotJson = "Texte JSON illisible.";
const std::string kTooDeep = "Texte JSON trop imbriqué (plus de " + std::to_string(kMaxJsonDepth) + " niveaux).";

// The deepest level a parser reaches before it stops at the first error.
class DepthBeforeError : public nlohmann::json_sax<Json> {
 public:
  int deepest = 0;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_object() override { return --depth_, true; }
  bool end_array() override { return --depth_, true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool enter() {
    deepest = std::max(deepest, ++depth_);
    return true;
  }
  int depth_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error = "unset";
  Json got = ombrivel::parseUntrustedJson(text, &error);
  // Without a place for the sentence the verdict is the same.
  check(ombrivel::parseUntrustedJson(text).is_discarded() == got.is_discarded(),
        "the verdict does not depend on asking for the sentence");

  // The general parser builds its tree without recursion and frees it the same way,
  // so it may read the deep texts too.
  Json plain = Json::parse(text, nullptr, false);
  if (!got.is_discarded()) {
    check(!plain.is_discarded(), "only JSON is accepted");
    check(treeDepth(plain) <= kMaxJsonDepth, "no accepted text nests deeper than the limit");
    check(got == plain && got.dump() == plain.dump(), "an accepted text reads as the parser reads it, in order");
    return 0;
  }
  if (error == kTooDeep) {
    // Refused for its depth: the text does go past the limit before any error.
    DepthBeforeError walk;
    Json::sax_parse(text, &walk);
    check(walk.deepest > kMaxJsonDepth, "'too deep' only for a text that goes past the limit");
  } else if (error == kNotJson) {
    // Refused as not JSON: it is not, and it stayed within the limit up to its error.
    check(plain.is_discarded(), "'not JSON' only for a text the parser refuses");
    DepthBeforeError walk;
    Json::sax_parse(text, &walk);
    check(walk.deepest <= kMaxJsonDepth, "'not JSON' only when the error comes before the limit");
  } else {
    ombrivel::fuzz::fail("a refusal says one of the two sentences");
  }
  check(plain.is_discarded() || treeDepth(plain) > kMaxJsonDepth, "JSON within the limit is never refused");
  return 0;
}
