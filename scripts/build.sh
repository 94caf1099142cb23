#!/usr/bin/env bash
# Configures and builds everything into build/ (release build with debug info).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIVEL_TESTS=ON >/dev/null
ninja -C build -j"$jobs" "$@"
