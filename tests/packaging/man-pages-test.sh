#!/usr/bin/env bash
# The manual pages of volantrix-convert say what its --help says: every format with its caption,
# no format the program lacks, every option, and the version the program reports.
# Usage: man-pages-test.sh PROGRAM MANPAGE...
set -euo pipefail
program=$1
shift

help=$("$program" --help)
version=$("$program" --version)
# "  kml2d       nach KML 2D" lines between "FORMAT:" and the next blank line.
formats=$(sed -n '/^FORMAT:$/,/^$/{s/^  \([^ ]*\)  *\(.*\)$/\1\t\2/p}' <<<"$help")
options=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
[ -n "$formats" ] || { echo "no formats found in --help"; exit 1; }
[ -n "$options" ] || { echo "no options found in --help"; exit 1; }

failures=0
fail() {
  echo "$page: $*"
  failures=$((failures + 1))
}

for page in "$@"; do
  # Format ids the page lists: the ".B id" lines of its FORMAT section.
  listed=$(sed -n '/^\.SH FORMAT$/,/^\.SH /{s/^\.B \(.*\)$/\1/p}' "$page" | sort)
  expected=$(cut -f1 <<<"$formats" | sort)
  [ "$listed" = "$expected" ] || fail "formats $(echo $listed) instead of $(echo $expected)"
  while IFS=$'\t' read -r id caption; do
    grep -qF -- "$caption" "$page" || fail "no caption '$caption' for $id"
  done <<<"$formats"
  for option in $options; do
    grep -qF -- "${option//-/\\-}" "$page" || fail "option $option missing"
  done
  grep -q "^\.TH .* \"VolantrixTool ${version#V}\"" "$page" || fail "not of version $version"
done
exit $((failures > 0))
