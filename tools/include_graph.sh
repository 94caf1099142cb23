#!/usr/bin/env bash
# Prints the folder-level include graph of src/ ("from -> to  count"), one edge a line,
# then checks the layering: no folder cycle (tsort), no include that climbs out of its
# folder ("../"), no engine that includes the interface or the host. A folder is the
# first component of a path (core/text counts as core), and ui/NAME for the interface.
# Exit 1 on any breach, each named on standard error.
#   tools/include_graph.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Folders of src/, so that system and generated headers are left out.
find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' >"$work/folders"
find . \( -name '*.h' -o -name '*.cpp' \) -print | sort |
  xargs awk -v folders="$work/folders" -v edges="$work/edges" '
    function folder(path,   parts) {
      split(path, parts, "/")
      return parts[1] == "ui" ? parts[1] "/" parts[2] : parts[1]
    }
    function isInterface(f) { return f ~ /^ui\// || f == "host" }
    BEGIN { while ((getline line < folders) > 0) known[line] = 1 }
    FNR == 1 { file = substr(FILENAME, 3); from = folder(file) }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      target = $0
      sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      if (target ~ /\.\./) { print "climbs out of its folder: " file ": \"" target "\"" > "/dev/stderr"; bad = 1; next }
      to = folder(target)
      if (to == from || !(substr(to, 1, index(to "/", "/") - 1) in known)) next
      print from, to >> edges
      if (!isInterface(from) && isInterface(to)) {
        print "an engine includes the interface: " file ": \"" target "\"" > "/dev/stderr"; bad = 1
      }
    }
    END { exit bad }' || status=1
status=${status:-0}

sort "$work/edges" | uniq -c | awk '{printf "%s -> %s  %s\n", $2, $3, $1}'
if ! sort -u "$work/edges" | tsort >/dev/null 2>"$work/loop"; then
  echo "folder cycle:" >&2
  cat "$work/loop" >&2
  status=1
fi
exit "$status"
