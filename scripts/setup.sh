#!/usr/bin/env bash
# Installs everything the build, the application and the tests need on Debian 12.
# Idempotent: packages already present are skipped quickly.
set -euo pipefail
cd "$(dirname "$0")/.."

PKGS=(
  build-essential cmake pkg-config ninja-build clang libclang-rt-14-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libssl-dev
  libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-fra tesseract-ocr-osd libexif-dev
  libpoppler-cpp-dev poppler-utils
  libqrencode-dev libpcre2-dev libicu-dev
  libglib2.0-dev nlohmann-json3-dev libcurl4-openssl-dev libmicrohttpd-dev libbrotli-dev brotli libical-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth chromium webkit2gtk-driver dbus-daemon
  at-spi2-core python3-pyatspi xdotool
  zbar-tools librsvg2-bin img2pdf libcairo2-dev imagemagick fonts-dejavu-core ccache
  dpkg-dev lintian desktop-file-utils appstream shared-mime-info libxml2-utils man-db
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Node.js: the machine image may ship its own build (with npm inside); Debian's only when none is there.
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends nodejs npm
fi

# Front-end and end-to-end packages (vendored into the page at build time).
if [ ! -d node_modules/playwright-core ] || [ package.json -nt node_modules/.installed ]; then
  npm install --no-audit --no-fund --loglevel=error
  touch node_modules/.installed
fi
