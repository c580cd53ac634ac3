#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives a tree whose parts fit together: everything under
# the prefix, every program with an English and a German manual page, desktop entries that name
# installed programs, icons and file types, icons of the size their folder says, AppStream
# metadata that names installed desktop entries and programs, the package's documents.
# Usage: install-tree-test.sh BUILD_DIR
set -euo pipefail
shopt -s nullglob
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
# DESTDIR catches a rule with an absolute destination, which would land outside the prefix.
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

programs=$(ls "$prefix/bin")
[ -n "$programs" ] || fail "no program in bin"
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
  for dir in man1 de/man1; do
    gzip -t "$prefix/share/man/$dir/$program.1.gz" 2>/dev/null || fail "no $dir page for $program"
  done
done
[ "$("$prefix/bin/volantrix-convert" --version)" = "V@PROJECT_VERSION@" ] ||
  fail "installed volantrix-convert reports another version"

# PNG width and height from the IHDR chunk, as "WxH".
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

value() { sed -n "s/^$1=//p" "$2"; }
icons=$prefix/share/icons/hicolor
desktops=("$prefix"/share/applications/*.desktop)
for desktop in "${desktops[@]}"; do
  name=$(basename "$desktop")
  exec=$(value Exec "$desktop" | cut -d' ' -f1)
  [ -x "$prefix/bin/$exec" ] || fail "$name starts $exec, which is not installed"
  icon=$(value Icon "$desktop")
  [ -f "$icons/scalable/apps/$icon.svg" ] || fail "$name: no scalable icon $icon"
  for png in "$icons"/*x*/apps/"$icon".png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(png_size "$png")" = "$folder" ] || fail "$png is $(png_size "$png")"
  done
  for type in $(value MimeType "$desktop" | tr ';' ' '); do
    grep -qs "type=\"$type\"" "$prefix"/share/mime/packages/*.xml </dev/null ||
      fail "$name: no type $type"
  done
done

# A build without window programs has neither desktop entries nor AppStream metadata.
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -gt 0 ] || [ ${#desktops[@]} -eq 0 ] || fail "no AppStream metadata"
for metainfo in "${metainfos[@]}"; do
  id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
  [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$metainfo is not named after $id"
  for launchable in $(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo"); do
    [ -f "$prefix/share/applications/$launchable" ] || fail "$id launches $launchable, not installed"
  done
  for binary in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo"); do
    [ -x "$prefix/bin/$binary" ] || fail "$id provides $binary, not installed"
  done
  grep -q "<release version=\"@PROJECT_VERSION@\"" "$metainfo" || fail "$id: no release @PROJECT_VERSION@"
done

docs=$prefix/share/doc/volantrix-tool
for doc in copyright changelog.Debian.gz README.md LICENSE; do
  [ -f "$docs/$doc" ] || fail "no $doc in $docs"
done
# The guide the help windows open: its first page, and every picture its pages show.
guide=$docs/anleitung
[ -f "$guide/index.md" ] || fail "no guide in $guide"
for page in "$guide"/*.md; do
  for picture in $(grep -o '!\[[^]]*\]([^)]*)' "$page" | sed 's/.*(\(.*\))/\1/'); do
    [ -f "$guide/$picture" ] || fail "$(basename "$page") shows $picture, not installed"
  done
done

zcat "$docs/changelog.Debian.gz" | head -1 | grep -qF "(@PROJECT_VERSION@-1)" ||
  fail "the changelog's first entry is not @PROJECT_VERSION@-1"

exit $((failures > 0))
