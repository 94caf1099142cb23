#pragma once
// The nesting depth of a tree, walked with a list instead of the call stack, so the
// fuzz targets can measure a tree that may be deeper than recursion would survive.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/json.h"

namespace ombrivel::fuzz {

inline int treeDepth(const Json& root) {
  int deepest = 0;
  std::vector<std::pair<const Json*, int>> todo{{&root, 0}};
  while (!todo.empty()) {
    auto [value, depth] = todo.back();
    todo.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const Json& child : *value) todo.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace ombrivel::fuzz
