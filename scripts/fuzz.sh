#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang; every library compiled with coverage
# and the address and undefined-behaviour checks) and runs each one for a short fixed
# time, starting from its committed seeds in tests/fuzz/corpus/<target>/.
#
# A crash, leak, time-out, memory blow-up, sanitizer report or broken property fails
# the run; the reproducer and the log stay in test-results/fuzz/<target>/. Replay one
# with: build-fuzz/<target> test-results/fuzz/<target>/crash-...
#
#   scripts/fuzz.sh                 every target, FUZZ_SECONDS (15) each
#   scripts/fuzz.sh json_fuzz       only the named targets
set -euo pipefail
shopt -s extglob
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-15}
jobs=$(nproc 2>/dev/null || echo 2)
# The same cache settings as scripts/build.sh, so clones share compiled objects.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIVEL_FUZZ=ON \
  -DOMBRIVEL_DESKTOP=OFF -DOMBRIVEL_TESTS=OFF -DOMBRIVEL_BENCH=OFF >/dev/null
ninja -C build-fuzz -j"$jobs" "${targets[@]}"

# Undefined behaviour is compiled to stop the program; this makes its report carry the
# stack. Leaks are checked by libFuzzer itself (-detect_leaks, on by default).
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The bridge target writes a settings file per input: in memory when the machine has it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

out=test-results/fuzz
status=0
for t in "${targets[@]}"; do
  dir="$out/$t"
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  # A bridge input is a list of page events, each a whole drawing: 2 KiB is a few dozen.
  max_len=4096
  [ "$t" = bridge_fuzz ] && max_len=2048
  args=(-max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$dir/")
  dict="tests/fuzz/${t%_fuzz}.dict"
  [ -f "$dict" ] && args+=(-dict="$dict")
  # New inputs go to the first folder, never into the committed seeds.
  if "build-fuzz/$t" "${args[@]}" "$dir/corpus" "tests/fuzz/corpus/$t" >"$dir/log" 2>&1 &&
     ! compgen -G "$dir/@(crash|leak|timeout|oom)-*" >/dev/null; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$dir/log" | tail -1)
    echo "$t: ok, $runs runs in ${seconds}s, $cov"
  else
    echo "$t: FAILED (log and reproducer in $dir/)"
    grep -E '^==[0-9]+==ERROR|^==fuzz==|runtime error|^SUMMARY|Test unit written' "$dir/log" | head -20 || true
    status=1
  fi
done
exit $status
