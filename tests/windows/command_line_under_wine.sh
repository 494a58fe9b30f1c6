#!/usr/bin/env bash
# The Windows command line under Wine against the Linux one: the same result
# files byte for byte (every sample with and without the texture at Quality
# 10, 153 and 400, and 4000 × 4000 maps of 8 and 24 bits), the same messages
# and exit codes (line ends may be CRLF), Cyrillic names and names rooted
# with "/" (drive Z: under Wine), a result that is standard input's file
# refused, and Ctrl+C during the save leaving no temporary file.
#   command_line_under_wine.sh WINDOWS_BIN LINUX_BIN
# WINEPREFIX names the prefix that the run has booted.
set -euo pipefail
win=$(cd "$1" && pwd)/stereogram.exe
linux=$(cd "$2" && pwd)/stereogram
samples=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The other build is this one's under Wine.
reference=("$linux") reference_name=Linux other=(wine "$win")
# shellcheck source=../support/command_pair.sh
source "$(dirname "$0")/../support/command_pair.sh"

samples_equal
refusals_equal

# Cyrillic names, relative to the folder the command was started in.
mkdir -p "$work/карты"
cp "$samples/deepmaps/cup.bmp" "$work/карты/чашка.bmp"
(cd "$work" && "$linux" 'карты/чашка.bmp' 'итог/linux.bmp' >/dev/null)
(cd "$work" && wine "$win" 'карты\чашка.bmp' 'итог\стереограмма.bmp' >/dev/null) || fail "Cyrillic names: refused"
cmp -s "$work/итог/linux.bmp" "$work/итог/стереограмма.bmp" || fail "Cyrillic names: no equal result"

# "-" as the map, and the result the file that standard input reads: Wine
# gives that handle no volume, and the result is refused all the same; the
# map stays.
cp "$samples/deepmaps/cup.bmp" "$work/kept.bmp"
status=0
wine "$win" - "$work/kept.bmp" <"$work/kept.bmp" >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "the result behind standard input: exit $status, not 2"
cmp -s "$samples/deepmaps/cup.bmp" "$work/kept.bmp" || fail "the result behind standard input: the map was replaced"

# Ctrl+C while the temporary file is being written: Wine turns SIGINT into the
# console's control event. Either the save is whole or nothing is there.
pgmramp -ellipse 8000 8000 | ppmtobmp -bpp 8 >"$work/huge.bmp" 2>/dev/null
mkdir -p "$work/interrupted"
# wine execs its loader, which becomes the program: the child is the program.
wine "$win" "$work/huge.bmp" "$work/interrupted/r.bmp" >/dev/null 2>&1 &
program=$!
for ((i = 0; i < 2000; i++)); do
  ls -A "$work/interrupted" | grep -q '^\.r\.bmp\.' && break
  sleep 0.01
done
if command=$(tr '\0' ' ' <"/proc/$program/cmdline" 2>/dev/null) && [ -n "$command" ]; then
  grep -q 'stereogram\.exe' <<<"$command" || fail "Ctrl+C: the child $program is \"$command\", not the program"
fi
kill -INT "$program" 2>/dev/null || true
wait "$program" || true
left=$(ls -A "$work/interrupted" | grep -v '^r\.bmp$' || true)
[ -z "$left" ] || fail "Ctrl+C left $left"
if [ -e "$work/interrupted/r.bmp" ]; then
  [ "$(stat -c %s "$work/interrupted/r.bmp")" = $((54 + 8000 * 3 * 8000)) ] || fail "Ctrl+C left a partial result"
  echo "Ctrl+C came after the save: the result is whole, no temporary file"
else
  echo "Ctrl+C came during the run: no result, no temporary file"
fi

verdict
