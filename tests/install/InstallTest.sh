#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks that what a
# desktop needs is there and that the installed program finds its own data:
# it compiles a sample from the installed share folder without a display.
# Usage: InstallTest.sh <build folder>
set -euo pipefail
build="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/quendal-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" > "$work/install.log"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/quendal" ] || fail "no executable in bin"
for f in share/quendal8/Samples/MW-3.ldat8 share/quendal8/Samples/Lithology1.LDFX8 \
         share/quendal8/help/index.htm share/quendal8/help/data_editor_intro.htm \
         share/applications/quendal8.desktop share/mime/packages/quendal8.xml \
         share/icons/hicolor/scalable/apps/quendal8.svg; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done

desktop="$prefix/share/applications/quendal8.desktop"
grep -q '^Exec=.*quendal' "$desktop" || fail "the desktop entry starts no quendal"
grep -q '^MimeType=.*application/' "$desktop" || fail "the desktop entry names no document types"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
fi
for ext in ldat8 ldat8x LDFX8 QDT8 btc8 dat; do
  grep -qi "pattern=\"\\*\\.$ext\"" "$prefix/share/mime/packages/quendal8.xml" || fail "no MIME type for .$ext"
done

# The installed program compiles a sample with the libraries of its own share folder.
mkdir -p "$work/run" "$work/home"
cp "$prefix/share/quendal8/Samples/"{MW-3.ldat8,MW-3.txt,Lithology1.LDFX8} "$work/run/"
QUENDAL_HOME="$work/home" QT_QPA_PLATFORM=offscreen "$prefix/bin/quendal" "BATCH=$work/run/MW-3.txt" \
  > "$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "the installed program could not compile a sample"; }
[ -s "$work/run/MW-3.pdf" ] || fail "the installed program wrote no PDF"
echo "install test passed"
