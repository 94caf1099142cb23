#pragma once
// Runs one engine command in process, as `ombrivel engine NAME` would, and keeps its
// exit code, parsed output (null on failure) and error text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/json.h"
#include "host/engine_command.h"

namespace ombrivel::testing {

struct EngineRun {
  int code;
  Json out;
  std::string err;
};

inline EngineRun runEngine(const std::string& name, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = runEngineCommand(name, in, out, err);
  return {code, code == 0 ? Json::parse(out.str()) : Json(), err.str()};
}

// The command refuses `input` as the caller's mistake: exit code 2, `error` in its text.
inline void expectRefused(const std::string& name, const std::string& input, const std::string& error) {
  EngineRun run = runEngine(name, input);
  EXPECT_EQ(run.code, 2) << name << " " << input.substr(0, 60);
  EXPECT_NE(run.err.find(error), std::string::npos) << name << ": " << run.err;
}

}  // namespace ombrivel::testing
