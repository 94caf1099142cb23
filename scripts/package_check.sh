#!/usr/bin/env bash
# Builds the Debian package and takes it the way a person's computer would: checks its
# files (lintian, desktop-file-validate, appstreamcli, xmllint, man), installs it with
# apt-get, runs the installed program (--version, one engine command, the desktop
# smoke test, a packet opened through the menu entry's Exec line, the updater's
# refusal), then removes and purges it and checks that nothing of the package is left
# and that the person's data is untouched. Ends with the installed executable's size,
# the package's size and the installed program's start-up times.
#
#   sudo scripts/package_check.sh
#   sudo OMBRIVEL_BINARY=/path/ombrivel scripts/package_check.sh   (packages that build)
#
# Needs root (it installs into /usr, and removes it again), Xvfb, WebKitWebDriver and
# node (scripts/setup.sh installs them). Refuses to run where the package is already
# installed: it would be purged at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
package=ombrivel-desktop
app_id=fr.tamsere.ombrivel.desktop

[ "$(id -u)" -eq 0 ] || { echo "package_check: run as root (it installs and removes the package)" >&2; exit 1; }
# Known to dpkg in any state but "not installed" (installed, unpacked, config files left...).
known() {
  local state
  state=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) && [ "$state" != not-installed ]
}
if known; then
  echo "package_check: $package is installed on this machine; remove it first (this check purges it)" >&2
  exit 1
fi

status=0
fail() { echo "FAIL: $*"; status=1; }
work=$(mktemp -d /tmp/ombrivel-package-check.XXXXXX)
cleanup() {
  # A check that stopped half-way must not leave the package installed.
  if known; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
ms() { echo $(( $(date +%s%N) / 1000000 )); }

echo "== Package"
deb=$(scripts/package.sh | tail -n 1)
echo "$deb"

echo "== lintian (warnings kept are explained in packaging/lintian-overrides)"
# Read from its output: with --show-overrides lintian's exit status also counts the
# overridden (explained) tags. Status 1 is lintian itself failing.
lintian_status=0
lintian --info --show-overrides "$deb" > "$work/lintian" 2>&1 || lintian_status=$?
cat "$work/lintian"
[ "$lintian_status" -ne 1 ] || fail "lintian could not check the package"
grep -Eq '^(E|W): ' "$work/lintian" && fail "lintian: errors, or warnings that packaging/lintian-overrides does not explain"

echo "== Files of the package"
dpkg-deb -x "$deb" "$work/files"
dpkg-deb --ctrl-tarfile "$deb" | tar -t > "$work/control-files"
# No maintainer script: installing or removing runs nothing that could reach the
# person's data (the menu, icon and MIME caches follow through the system's triggers).
grep -Eq '(pre|post)(inst|rm)|config' "$work/control-files" && fail "maintainer scripts in the package: $(tr '\n' ' ' < "$work/control-files")"
desktop-file-validate "$work/files/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/files/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
xmllint --noout "$work/files/usr/share/mime/packages/ombrivel.xml" || fail "xmllint on the MIME types"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/files/usr/share/man/man1/ombrivel.1.gz" 2>&1 >/dev/null || true)
[ -z "$man_warnings" ] || fail "manual page: $man_warnings"

# What the system holds before: compared with what it holds after the purge.
snapshot() {
  # Files come and go under /var/lib while it runs (other programs): a vanished one is no fault.
  { find /usr /etc /opt /var/lib -xdev \( -path /var/lib/apt/lists -o -path /var/lib/dpkg/updates \) -prune -o -print \
      2>/dev/null || true; } | LC_ALL=C sort
}
snapshot > "$work/before"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | LC_ALL=C sort > "$work/package-files"

echo "== Install"
apt-get install -y -q "$(realpath "$deb")" || { fail "apt-get install"; exit 1; }
[ -x /usr/bin/ombrivel ] || fail "/usr/bin/ombrivel is not installed"

# The person: a home of their own, the data directory in its default place.
person=$work/home
mkdir -p "$person"
as_person() { env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$person" "$@"; }
data=$person/.local/share/ombrivel-desktop

echo "== Installed program"
version=$(as_person /usr/bin/ombrivel --version) || fail "ombrivel --version"
echo "$version"
deb_version=$(dpkg-deb -f "$deb" Version)
[ "${version#Ombrivel Desktop }" = "$(echo "${deb_version%-*}" | tr '~' '-')" ] ||
  fail "the package's version ($deb_version) is not the program's ($version)"
times=()
for _ in 1 2 3 4 5; do
  t0=$(ms); as_person /usr/bin/ombrivel --version >/dev/null; times+=($(( $(ms) - t0 )))
done
version_ms=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
answer=$(echo '{"bytes":26214400}' | as_person /usr/bin/ombrivel engine formatByteSize) || fail "ombrivel engine"
[ "$answer" = '"25.0 Mo"' ] || fail "ombrivel engine formatByteSize answered $answer"
echo "engine formatByteSize: $answer"

echo "== MIME types and menu entry"
as_person /usr/bin/ombrivel engine exampleMobilePacket <<< '{}' > "$work/paquet.ombrivel-transfer"
type=$(as_person gio info -a standard::content-type "$work/paquet.ombrivel-transfer" | sed -n 's/.*content-type: //p' || true)
[ "$type" = application/x-ombrivel-transfer ] || fail "a packet file is seen as '$type'"
as_person gio mime application/x-ombrivel-transfer | tee "$work/gio-mime" || true
grep -q "$app_id.desktop" "$work/gio-mime" || fail "the packet type does not open with $app_id.desktop"

echo "== Desktop smoke test (installed program, Xvfb)"
if smoke=$(as_person timeout 120 xvfb-run -a -s "-screen 0 1280x900x24" /usr/bin/ombrivel --exit-after-first-draw \
    2>"$work/smoke.err"); then
  echo "$smoke"
else
  fail "the installed window did not start: $(cat "$work/smoke.err")"
fi
first_draw_ms=$(echo "$smoke" | sed -n 's/^first-draw-ms //p')
[ -n "$first_draw_ms" ] || fail "smoke: no first drawing reported"
[ -f "$data/settings.sqlite3" ] || fail "the installed window kept no data in $data"
# Something of the person's own beside it, that no part of the package knows of.
mkdir -p "$data"
echo "notes de Léa" > "$data/notes-personnelles.txt"

echo "== Opening a packet through the menu entry; the updater of the installed program (Xvfb)"
OMBRIVEL_BINARY=/usr/bin/ombrivel OMBRIVEL_DESKTOP_ENTRY=/usr/share/applications/$app_id.desktop \
  timeout 600 xvfb-run -a -s "-screen 0 1280x900x24" node --test --test-concurrency=1 tests/desktop/open_file.test.mjs ||
  fail "opening a packet file"
OMBRIVEL_BINARY=/usr/bin/ombrivel timeout 600 xvfb-run -a -s "-screen 0 1280x900x24" node --test --test-concurrency=1 \
  --test-name-pattern='package manager' tests/desktop/update.test.mjs || fail "the installed program's updater"

installed_bytes=$(stat -c %s /usr/bin/ombrivel)
(cd "$data" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) > "$work/data-before"

echo "== Remove, then purge"
apt-get remove -y -q "$package" || fail "apt-get remove"
left=$(while read -r f; do [ -f "$f" ] && echo "$f"; done < "$work/package-files" || true)
[ -z "$left" ] || fail "files of the package left after removal: $left"
# Without configuration files, removal already leaves dpkg nothing to purge (and apt-get
# then refuses the name): purge only what is still known.
if known; then
  apt-get purge -y -q "$package" || fail "apt-get purge"
else
  echo "Nothing left to purge: the package has no configuration files."
fi
known && fail "$package still known to dpkg"

snapshot > "$work/after"
LC_ALL=C comm -13 "$work/before" "$work/after" > "$work/new"
own=$( (LC_ALL=C comm -12 "$work/new" "$work/package-files"; grep -i ombrivel "$work/new" || true) | LC_ALL=C sort -u)
[ -z "$own" ] || fail "left behind by the package: $own"
others=$(LC_ALL=C comm -23 "$work/new" <(echo "$own"))
if [ -n "$others" ]; then
  echo "New since before the install, none of them the package's (system caches, packages apt added):"
  echo "$others" | sed 's/^/  /'
fi

(cd "$data" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) > "$work/data-after"
cmp -s "$work/data-before" "$work/data-after" || fail "the person's data changed: $(diff "$work/data-before" "$work/data-after")"
echo "The person's data is intact: $(wc -l < "$work/data-after") file(s) in $data"

echo "== Sizes and times"
echo "installed executable /usr/bin/ombrivel: $installed_bytes bytes ($(( installed_bytes / 1024 )) KiB)"
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes; installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "start-up of the installed ombrivel --version: ${version_ms} ms (median of 5)"
echo "first drawing of the installed window under Xvfb: ${first_draw_ms:-?} ms"

[ $status -eq 0 ] && echo "package_check: OK" || echo "package_check: FAILED"
exit $status
