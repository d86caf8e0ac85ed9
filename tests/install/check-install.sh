#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads from it with the
# desktop's own tools; then makes the Debian package from the same rules and reads its control.
#   check-install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2
id=org.vellumix.Vellumix
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli update-mime-database dpkg-deb cpack; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian: desktop-file-utils, appstream, shared-mime-info, dpkg, cmake)"
done

rm -rf "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

# The program through the link on PATH, with what it reads beside itself.
[ -x "$prefix/bin/vellumix" ] || fail "bin/vellumix is not an executable link"
progdir=$(dirname "$(readlink -f "$prefix/bin/vellumix")")
for f in Language/english.lng Language/german.lng Vellumix_Help.html iss2nsi/iss2nsi; do
  [ -e "$progdir/$f" ] || fail "$f is not beside the program in $progdir"
done

desktop=$share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx "Exec=vellumix %f" "$desktop" || fail "the entry does not start vellumix with the file"

metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"

# The icon the entry names, in the hicolor theme: the SVG and PNGs of their stated size.
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in 16 32 48 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # PNG width and height: big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done

# Every type the entry opens is declared, and the database built from the package maps the
# suffixes to them.
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database rejected the package"
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
  grep -q "type=\"$type\"" "$share/mime/packages/$id.xml" || fail "$type is not declared"
done
grep -qx '50:text/x-nsis:\*\.nsi' "$share/mime/globs2" || fail "*.nsi is not text/x-nsis"
grep -qx '50:text/x-nsis-header:\*\.nsh' "$share/mime/globs2" || fail "*.nsh is not text/x-nsis-header"

# The package, from the same rules, declares what it needs.
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null 2>&1) || fail "cpack could not make the package"
deb=$(ls "$scratch"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqscintilla2-qt6 libqt6widgets6 qt6-qpa-plugins libqt6svg6; do
  grep -q "$need" <<<"$depends" || fail "the package does not depend on $need: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/vellumix usr/share/applications/$id.desktop usr/share/mime/packages/$id.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/metainfo/$id.metainfo.xml; do
  grep -q " \./$f" <<<"$contents" || fail "the package has no $f"
done
echo "installed and packaged: $prefix, $deb"
