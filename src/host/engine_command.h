#pragma once
#include <iosfwd>
#include <string>

namespace ombrivel {
// `ombrivel engine NAME`: one JSON object of named arguments on `in`, the result as
// JSON on `out`. Unknown name or bad input: one line on `err`, return code 2.
int runEngineCommand(const std::string& name, std::istream& in, std::ostream& out, std::ostream& err);
}  // namespace ombrivel
