#!/usr/bin/env bash
# Configures and builds everything into build/ (release build with debug info), the
# benchmarks included so that one that no longer compiles fails the run (they are
# built, not run).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Let ccache (when installed) reuse objects across clones and precompiled headers.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIVEL_TESTS=ON -DOMBRIVEL_BENCH=ON >/dev/null
ninja -C build -j"$jobs" "$@"
