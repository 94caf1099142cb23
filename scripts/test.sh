#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests (CTest), the
# end-to-end tests in Chromium against `ombrivel serve`, the desktop smoke test and
# desktop window tests under Xvfb, and the Debian package installed and removed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

status=0
echo "== Unit tests"
(cd build && ctest --output-on-failure -j2 --timeout 600) || status=1

echo "== Fuzz smoke (libFuzzer, 15 s a target; reproducers in test-results/fuzz/)"
scripts/fuzz.sh || status=1

echo "== Desktop smoke test (Xvfb)"
if out=$(timeout 120 xvfb-run -a -s "-screen 0 1280x900x24" build/ombrivel --exit-after-first-draw \
    --data-dir "$(mktemp -d)" 2>/tmp/ombrivel-smoke.err); then
  echo "$out"
  echo "$out" | grep -q '^first-draw-ms ' || { echo "smoke: no first drawing reported"; status=1; }
else
  echo "smoke: the desktop window did not start"; cat /tmp/ombrivel-smoke.err; status=1
fi

echo "== Desktop window tests (Xvfb, WebKitWebDriver; pictures in test-results/desktop/)"
# A bound on a hung window, well above the suite's usual ten to fifteen minutes.
OMBRIVEL_BINARY="$PWD/build/ombrivel" timeout 1800 xvfb-run -a -s "-screen 0 1280x900x24" \
  node --test --test-concurrency=1 tests/desktop/ || status=1

echo "== End-to-end tests (Chromium)"
OMBRIVEL_BINARY="$PWD/build/ombrivel" node --test --test-concurrency=1 tests/e2e/ || status=1

# Installs the package into /usr and removes it again, so it needs root; elsewhere it
# says so and counts as a failure rather than passing unseen.
echo "== Debian package (lintian, install, installed program, removal)"
if [ "$(id -u)" -eq 0 ]; then
  OMBRIVEL_BINARY="$PWD/build/ombrivel" timeout 900 scripts/package_check.sh || status=1
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo OMBRIVEL_BINARY="$PWD/build/ombrivel" timeout 900 scripts/package_check.sh || status=1
else
  echo "package check: needs root or sudo without a password"; status=1
fi

exit $status
