#!/usr/bin/env bash
# Start-up time to first drawing and idle memory of the desktop window, next to a bare
# WebKitGTK window showing a static page, in the same run, under Xvfb.
# usage: bench/startup/run.sh [runs]   (after scripts/build.sh; builds the peer itself;
#        OMBRIVEL_BINARY=path measures another build of the program)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
mkdir -p build/bench
g++ -O2 -o build/bench/bare_webview bench/startup/bare_webview.cpp $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
app=${OMBRIVEL_BINARY:-build/ombrivel}
peer=build/bench/bare_webview

# Resident memory of a process and all its descendants (WebKit's web and network processes), in KiB.
tree_rss() {
  local pids=($1) frontier=($1)
  while [ ${#frontier[@]} -gt 0 ]; do
    local next=()
    for p in "${frontier[@]}"; do
      for c in $(pgrep -P "$p" || true); do pids+=("$c"); next+=("$c"); done
    done
    frontier=("${next[@]}")
  done
  ps -o rss= -p "$(IFS=,; echo "${pids[*]}")" | awk '{s+=$1} END {print s}'
}

draw_once() {  # command... → ms from its launch to the line saying it drew its first page
  # Timed from here, not by the program itself: each starts its own clock at a different
  # point (the peer in a static initialiser, the program once its options are read).
  local start line
  start=$(date +%s%N)
  "$@" --exit-after-first-draw | while read -r line; do
    if [[ $line == first-draw-ms* ]]; then echo $((($(date +%s%N) - start) / 1000000)); fi
  done
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

idle_rss() {  # command... → RSS of the tree 5 s after start
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local rss; rss=$(tree_rss "$pid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$rss"
}

# One private X server for both programs.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
data=$(mktemp -d)
# The two programs take turns, so that a machine growing busier or quieter during the
# run weighs on both alike.
app_ms=() peer_ms=()
for _ in $(seq "$runs"); do
  app_ms+=("$(draw_once "$app" --data-dir "$data")")
  peer_ms+=("$(draw_once "$peer")")
done
a=$(printf '%s\n' "${app_ms[@]}" | median); p=$(printf '%s\n' "${peer_ms[@]}" | median)
am=$(idle_rss "$app" --data-dir "$data"); pm=$(idle_rss "$peer")
echo "first drawing (median of $runs): ombrivel ${a} ms, bare WebKitGTK ${p} ms, ratio $(awk -v a="$a" -v p="$p" 'BEGIN{printf "%.2f", a/p}')"
echo "idle memory (process tree RSS): ombrivel $((am/1024)) MiB, bare WebKitGTK $((pm/1024)) MiB, ratio $(awk -v a="$am" -v p="$pm" 'BEGIN{printf "%.2f", a/p}')"
