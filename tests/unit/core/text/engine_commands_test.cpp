// The text functions through `ombrivel engine NAME`: argument names, absent results
// as null, and refusals of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/json.h"

namespace ombrivel {
namespace {

// The exit code of one run, and its standard output and error output together.
struct EngineRun {
  int status;
  std::string out;
};

// A pipe from popen carries one direction only, so the input goes through a file and the pipe
// returns the output.
EngineRun runEngine(const std::string& name, const std::string& input) {
  // CTest runs tests as parallel processes: each needs its own input file.
  static int counter = 0;
  // The counter separates runs within one process, as the process id does between processes.
  std::string path = testing::TempDir() + "text_engine_input." + std::to_string(getpid()) + "." +
                     std::to_string(++counter) + ".json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(path) << input;
  std::string command = std::string(OMBRIVEL_BINARY) + " engine " + name + " < " + path + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // Waits for the command to end and returns a wait status, from which WEXITSTATUS takes the exit
  // code.
  int status = pclose(pipe);
  std::remove(path.c_str());
  return {WEXITSTATUS(status), out};
}

// Dates are read day first, so 3-7-2024 gives 2024-07-03. For shortenText the dots count towards
// max: 8 leaves five letters and "...".
TEST(TextEngineCommands, AnswerWithJson) {
  struct Case {
    const char* name;
    const char* input;
    Json expected;
  } cases[] = {
      {"foldTextPunctuation", R"({"text":"Décision d’accord (AAH) : 80 %"})", "decision d accord aah 80 %"},
      {"detectDocumentDate", R"({"text":"scan 3-7-2024.pdf\nLe 12/05/2024"})", "2024-07-03"},
      {"detectDocumentDate", R"({"text":"1/2/1999"})", nullptr},
      {"extractWalkingDistance", R"({"text":"50 metres maximum","variant":"rights"})", 50},
      {"isOlderThanMonths", R"({"date":"2026-03-03","months":1,"today":"2026-03-31T12:00:00Z"})", true},
      {"excerptAround", R"({"text":"a douleur b","keywords":["douleur"]})", "a douleur b"},
      {"shortenText", R"({"text":"abcdefghijk","max":8})", "abcde..."},
      {"looksOcrDamaged", R"({"text":null})", false},
      {"selectOcrExcerpt", R"({"document":{"notes":["le refus"]}})", "le refus"},
  };
  for (const Case& c : cases) {
    EngineRun r = runEngine(c.name, c.input);
    // Stops here on failure, since the output may then be an error message that Json::parse would
    // throw on.
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.out;
    EXPECT_EQ(Json::parse(r.out), c.expected) << c.name;
  }
}

// Covers wrong types, an unknown variant, a fractional month count and an unreadable date. Each
// must exit with status 2 and print something.
TEST(TextEngineCommands, RefuseBadArguments) {
  const std::pair<const char*, const char*> cases[] = {
      {"foldText", R"({"text":12})"},
      {"extractWalkingDistance", R"({"text":"x","variant":"km"})"},
      {"isOlderThanMonths", R"({"date":"2026-01-01","months":1.5})"},
      {"isOlderThanMonths", R"({"date":"2026-01-01","months":1,"today":"hier"})"},
      {"excerptAround", R"({"text":"x","keywords":"douleur"})"},
      {"selectOcrExcerpt", R"({"document":[]})"},
  };
  for (const auto& [name, input] : cases) {
    EngineRun r = runEngine(name, input);
    EXPECT_EQ(r.status, 2) << name << " " << input;
    EXPECT_FALSE(r.out.empty());
  }
}

}  // namespace
}  // namespace ombrivel
