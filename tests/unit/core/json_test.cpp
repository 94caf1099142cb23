/*
 * Checks that parseUntrustedJson refuses malformed or too deeply nested text with a message for
 * each, and reads accepted text as Json::parse does.
 */
#include "core/json.h"

#include <gtest/gtest.h>

namespace ombrivel {
namespace {

// nested(2) gives "[[]]"; an empty close leaves each level open.
std::string nested(int depth, const std::string& open = "[", const std::string& close = "]") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// An enclosing object counts as a level: around 63 arrays it makes 64 and passes, around 64 it
// makes 65 and is refused.
TEST(UntrustedJson, NestingIsBoundedBeforeATreeIsBuilt) {
  const std::string tooDeep = "Texte JSON trop imbriqué (plus de 64 niveaux).";
  const std::string invalid = "Texte JSON illisible.";
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  } cases[] = {
      {nested(kMaxJsonDepth), ""},
      {nested(kMaxJsonDepth + 1), tooDeep},
      {"{\"a\":" + nested(kMaxJsonDepth - 1) + "}", ""},
      {"{\"a\":" + nested(kMaxJsonDepth) + "}", tooDeep},
      // The shape that used to crash: a deep value followed by another member.
      {"{\"text\":" + nested(50000) + ",\"y\":1}", tooDeep},
      {nested(50000, "{\"k\":", "}"), tooDeep},
      {nested(200000, "[", ""), tooDeep},       // never closed
      {"", invalid},
      {"{\"a\":1,}", invalid},
      {"\"\xff\"", invalid},  // not UTF-8
  };
  for (const auto& c : cases) {
    std::string error;
    Json j = parseUntrustedJson(c.text, &error);
    // A refusal shows both as a discarded value and as a message; accepted text leaves the message
    // empty. Failure output is cut to 80 bytes because some inputs are huge.
    EXPECT_EQ(j.is_discarded(), !c.error.empty()) << c.text.substr(0, 80);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 80);
  }
}

TEST(UntrustedJson, AcceptedTextReadsAsTheGeneralParserReadsIt) {
  const std::string text = R"({"b":[1,2.5,"é",null,true],"a":{"c":{}}})";
  Json j = parseUntrustedJson(text);
  EXPECT_EQ(j, Json::parse(text));
  EXPECT_EQ(j.dump(), text);  // member order kept
}

}  // namespace
}  // namespace ombrivel
