#!/usr/bin/env bash
# Installs what is missing, builds, and starts Ombrivel Desktop: the desktop window
# when a display is available, otherwise the browser mode with its address printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ombrivel
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/ombrivel "$@"
else
  echo "Pas d'affichage graphique : ouverture du mode navigateur."
  exec build/ombrivel serve "$@"
fi
