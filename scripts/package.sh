#!/usr/bin/env bash
# Makes the Debian package of Ombrivel Desktop from the release build in build/ (the
# one scripts/build.sh makes, RelWithDebInfo): the executable stripped, its debug
# information kept beside the package, and the desktop files of packaging/.
#
#   scripts/package.sh                   builds the program, then packages it
#   OMBRIVEL_BINARY=/path/ombrivel scripts/package.sh
#                                        packages that already built executable instead
#                                        (nothing is built)
#
# Output in build/package/: ombrivel-desktop_VERSION_ARCH.deb and
# ombrivel-desktop_VERSION_ARCH.debug (the stripped symbols: gdb -s FILE). The last
# line printed is the path of the .deb.
#
# Library dependencies come from dpkg-shlibdeps; the data the program reads at run
# time (the French OCR language files) cannot be seen by it and are named here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
umask 022

package=ombrivel-desktop
app_id=fr.tamsere.ombrivel.desktop

for tool in dpkg-deb dpkg-shlibdeps rsvg-convert objcopy strip gzip; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

if [ -n "${OMBRIVEL_BINARY:-}" ]; then
  binary=$(realpath "$OMBRIVEL_BINARY")
else
  scripts/build.sh ombrivel >&2
  binary=$root/build/ombrivel
fi
[ -x "$binary" ] || { echo "package: no executable at $binary" >&2; exit 1; }

# The version is the one the program reports, so the package can never name another.
version_line=$("$binary" --version)
version=${version_line#Ombrivel Desktop }
[[ "$version" =~ ^[0-9][0-9A-Za-z.+~-]*$ ]] || { echo "package: unexpected version: $version_line" >&2; exit 1; }
# "0.1.159-lab" is a pre-release of 0.1.159: "~" sorts it before that release, and "-1"
# is this packaging's own revision.
deb_version="${version//-/\~}-1"
arch=$(dpkg --print-architecture)

# The release date is the commit's; dpkg-deb also dates the files no later than it, so
# two packagings of one commit and binary give the same package.
if epoch=$(git log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
  export SOURCE_DATE_EPOCH=$epoch
  commit=$(git log -1 --format=%h)
else
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}
  commit=""
fi
release_date=$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)
changelog_date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")

out=$root/build/package
stage=$out/root
rm -rf "$stage"
mkdir -p "$stage/DEBIAN" "$out"
name=${package}_${deb_version}_${arch}
doc=$stage/usr/share/doc/$package

# --- the executable, stripped; its symbols apart ---------------------------------
install -D -m 0755 "$binary" "$stage/usr/bin/ombrivel"
objcopy --only-keep-debug --compress-debug-sections "$binary" "$out/$name.debug"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/ombrivel"
objcopy --add-gnu-debuglink="$out/$name.debug" "$stage/usr/bin/ombrivel"

# --- desktop entry, MIME types, AppStream, icons, manual page --------------------
install -D -m 0644 "packaging/$app_id.desktop" "$stage/usr/share/applications/$app_id.desktop"
install -D -m 0644 packaging/ombrivel.xml "$stage/usr/share/mime/packages/ombrivel.xml"
mkdir -p "$stage/usr/share/metainfo"
sed -e '/@VERSION@ and @DATE@/d' -e "s/@VERSION@/$version/" -e "s/@DATE@/$release_date/" \
  "packaging/$app_id.metainfo.xml" > "$stage/usr/share/metainfo/$app_id.metainfo.xml"
install -D -m 0644 packaging/ombrivel.svg "$stage/usr/share/icons/hicolor/scalable/apps/ombrivel.svg"
for size in 16 22 24 32 48 64 128 256 512; do
  dir=$stage/usr/share/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert -w "$size" -h "$size" packaging/ombrivel.svg -o "$dir/ombrivel.png"
done
mkdir -p "$stage/usr/share/man/man1"
gzip -9n < packaging/ombrivel.1 > "$stage/usr/share/man/man1/ombrivel.1.gz"

# --- copyright, changelog, lintian's overrides -----------------------------------
install -D -m 0644 packaging/copyright "$doc/copyright"
{
  echo "$package ($deb_version) unstable; urgency=medium"
  echo
  echo "  * Package of Ombrivel Desktop $version${commit:+, built from commit $commit}."
  echo
  echo " -- Ombrivel Desktop maintainers <maintainers@ombrivel.invalid>  $changelog_date"
} | gzip -9n > "$doc/changelog.Debian.gz"
install -D -m 0644 packaging/lintian-overrides "$stage/usr/share/lintian/overrides/$package"

# --- control: dependencies from the executable's own libraries --------------------
# dpkg-shlibdeps reads a source package's control file: a minimal one, outside the tree.
shlib_work=$(mktemp -d)
trap 'rm -rf "$shlib_work"' EXIT
mkdir -p "$shlib_work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" > "$shlib_work/debian/control"
depends=$(cd "$shlib_work" && dpkg-shlibdeps -O -e"$stage/usr/bin/ombrivel" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps found no dependency" >&2; exit 1; }
installed_size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat > "$stage/DEBIAN/control" <<EOF
Package: $package
Version: $deb_version
Architecture: $arch
Maintainer: Ombrivel Desktop maintainers <maintainers@ombrivel.invalid>
Installed-Size: $installed_size
Depends: $depends, tesseract-ocr-fra, tesseract-ocr-osd
Section: misc
Priority: optional
Description: assistant for disability and health administrative dossiers
 Ombrivel Desktop helps French-speaking people, and the doctors and social
 workers beside them, assemble and understand an administrative dossier about
 disability, invalidity or health at work (MDPH, CPAM, CAF letters and
 decisions). The dossier lives in an encrypted vault on this computer; nothing
 leaves it. Letters are read locally, with French OCR for scanned ones.
 .
 The interface is in French.
EOF
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
deb=$out/$name.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >&2
rm -rf "$stage"
echo "$deb"
