#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR and a prefix), checks the tree, and runs the installed programs
# from there as an ordinary user whose program directory is made from the shipped files. The desktop entry, the
# file type, the manual pages and the completion are checked by their own tools when those are installed.
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { [ -f "$1" ] || fail "missing ${1#"$work"/}"; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/tavrin >"$work/install.log" ||
  { cat "$work/install.log"; exit 1; }
prefix=$work/stage/opt/tavrin
libdir=$(cd "$prefix" && dirname "$(find . -name libplatform.so | head -n 1)")
libdir=$prefix/${libdir#./}

# ---- The tree -------------------------------------------------------------------------------------------------
expect_file "$prefix/bin/tavrin-jif"
for library in platform msg imgbank format showmono show16 show256 show16m; do
  expect_file "$libdir/lib$library.so"
done
for shipped in TAVRIN.INI TVLOGO.TIF TAVRIN.HLP WINHELP.HLP; do expect_file "$prefix/share/tavrin/$shipped"; done
for folder in qttable bndtable; do
  if [ -d "$build/bin/$folder" ]; then
    for table in "$build/bin/$folder"/*; do expect_file "$prefix/share/tavrin/$folder/${table##*/}"; done
  fi
done
expect_file "$prefix/share/applications/tavrin.desktop"
expect_file "$prefix/share/mime/packages/tavrin.xml"
expect_file "$prefix/share/man/man1/tavrin.1"
expect_file "$prefix/share/man/man1/tavrin-jif.1"
expect_file "$prefix/share/bash-completion/completions/tavrin-jif"
for size in 16 32 48 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tavrin.png
  expect_file "$icon"
  # The PNG header holds the width and height as big-endian words at bytes 16 and 20.
  [ -f "$icon" ] && [ "$(od --endian=big -An -tu4 -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] ||
    fail "icon $size is not ${size}x${size}"
done
[ -z "$(find "$prefix/bin" -name '*.so')" ] || fail "libraries in bin/"

# Every binary finds its libraries through its RPATH alone.
unset LD_LIBRARY_PATH
shopt -s nullglob
if [ -f "$libdir/libtwain.so" ]; then
  sources=("$libdir"/twain_sources/*.so)
  [ ${#sources[@]} -gt 0 ] || fail "no acquisition sources beside the source manager"
fi
for binary in "$prefix"/bin/* "$libdir"/*.so "$libdir"/twain_sources/*.so; do
  missing=$(ldd "$binary" | grep 'not found' || true)
  [ -z "$missing" ] || fail "${binary#"$work"/}: $missing"
  outside=$(ldd "$binary" | grep -E 'lib(platform|imgbank|msg|format)\.so' | grep -v "=> $prefix/" || true)
  [ -z "$outside" ] || fail "${binary#"$work"/} takes a library from outside the install: $outside"
done

# ---- Running it as an ordinary user ---------------------------------------------------------------------------
home=$work/home
mkdir -p "$home"
chmod 755 "$work"
chmod 777 "$home"
as_user=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() {
  (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$home" TAVRIN_BACKEND=headless "${as_user[@]}" "$@")
}

# A 24 × 16 colour gradient as a binary PPM.
{
  printf 'P6\n24 16\n255\n'
  for ((y = 0; y < 16; y++)); do
    for ((x = 0; x < 24; x++)); do printf "\\x$(printf %02x $((x * 10)))\\x$(printf %02x $((y * 15)))\\x80"; done
  done
} >"$home/gradient.ppm"

run "$prefix/bin/tavrin-jif" --version >"$work/version.txt" || fail "tavrin-jif --version"
run "$prefix/bin/tavrin-jif" compress --level 10 gradient.ppm gradient.jif || fail "tavrin-jif compress"
run "$prefix/bin/tavrin-jif" decompress gradient.jif back.ppm || fail "tavrin-jif decompress"
[ "$(head -c 13 "$home/back.ppm" 2>/dev/null)" = "$(printf 'P6\n24 16\n255\n')" ] || fail "decompressed picture"
expect_file "$home/.local/share/tavrin/TAVRIN.INI"
cmp -s "$home/.local/share/tavrin/TAVRIN.INI" "$prefix/share/tavrin/TAVRIN.INI" ||
  fail "the per-user settings file is not the shipped one"

# The same from a prefix that its user may write to (root's /usr, or ~/.local): still nothing beside the program.
own_home=$work/own-home
mkdir -p "$own_home"
(cd "$home" && env -i PATH=/usr/bin:/bin HOME="$own_home" "$prefix/bin/tavrin-jif" info gradient.jif >/dev/null) ||
  fail "tavrin-jif info by the prefix's owner"
expect_file "$own_home/.local/share/tavrin/TAVRIN.INI"

if [ -x "$prefix/bin/tavrin" ]; then
  # Headless with nothing to send input, the program opens the file, paints and ends by itself.
  run timeout 120 "$prefix/bin/tavrin" gradient.jif >"$work/tavrin.log" 2>&1 ||
    { cat "$work/tavrin.log"; fail "installed tavrin did not start and end cleanly"; }
  run "$prefix/bin/tavrin" --version >/dev/null || fail "tavrin --version"
fi
written=$(find "$prefix" -newer "$work/install.log" -type f)
[ -z "$written" ] || fail "the programs wrote into the install: $written"

# ---- Desktop files, checked by their own tools ----------------------------------------------------------------
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tavrin.desktop" || fail "desktop entry"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$prefix/share/mime/packages/tavrin.xml" || fail "MIME XML"
fi
if command -v update-mime-database >/dev/null && command -v mimetype >/dev/null &&
  [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
  # A JIF file renamed to another extension is still known by its identification segment, ahead of JPEG.
  mkdir -p "$work/data/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/tavrin.xml" "$work/data/mime/packages/"
  update-mime-database "$work/data/mime" >/dev/null 2>&1
  cp "$home/gradient.jif" "$work/renamed.dat"
  for file in "$home/gradient.jif" "$work/renamed.dat"; do
    type=$(XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work/data" mimetype --brief "$file")
    [ "$type" = image/x-jif ] || fail "${file##*/} is $type"
  done
fi
if command -v groff >/dev/null; then
  for page in "$prefix"/share/man/man1/*.1; do
    warnings=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "${page##*/}: $warnings"
  done
fi
completion=$prefix/share/bash-completion/completions/tavrin-jif
bash -n "$completion" || fail "completion script"
if [ -f /usr/share/bash-completion/bash_completion ]; then
  complete_words() {
    bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
             _tavrin_jif; echo "${COMPREPLY[*]}"' _ "$completion" "$@"
  }
  [ "$(complete_words tavrin-jif de)" = decompress ] || fail "completion of a command"
  [ "$(complete_words tavrin-jif compress --pro)" = --process ] || fail "completion of an option"
  [ "$(complete_words tavrin-jif compress --coder a)" = arithmetic ] || fail "completion of a value"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed tree: all checks passed"
