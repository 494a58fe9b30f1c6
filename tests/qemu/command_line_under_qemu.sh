#!/usr/bin/env bash
# The arm64 command line under qemu-user against the x86-64 one: the same
# result files byte for byte (every sample with and without the texture at
# Quality 10, 153 and 400, and 4000 × 4000 maps of 8 and 24 bits, one of
# them of colours whose every pixel's depth is computed), the same messages,
# progress lines and exit codes, and Cyrillic names.
#   command_line_under_qemu.sh ARM64_BIN X86_64_BIN
# QEMU is the command that runs an arm64 program.
set -euo pipefail
arm64=$(cd "$1" && pwd)/stereogram
x86_64=$(cd "$2" && pwd)/stereogram
samples=$(cd "$2" && pwd)
read -r -a qemu <<<"${QEMU:?the command that runs an arm64 program}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

reference=("$x86_64") reference_name=x86-64 other=("${qemu[@]}" "$arm64")
# shellcheck source=../support/command_pair.sh
source "$(dirname "$0")/../support/command_pair.sh"

samples_equal
# Blue the depth, green and red running with the columns and the rows.
pgmramp -ellipse 4000 4000 >"$work/blue.pgm"
pgmramp -lr 4000 4000 >"$work/green.pgm"
pgmramp -tb 4000 4000 >"$work/red.pgm"
rgb3toppm "$work/red.pgm" "$work/green.pgm" "$work/blue.pgm" | ppmtobmp -bpp 24 >"$work/colours.bmp" 2>/dev/null
results_equal "4000 × 4000 of colours" --quality 400 "$work/colours.bmp"
cases=$((cases + 1))
refusals_equal

# Cyrillic names, relative to the folder the command was started in.
mkdir -p "$work/карты"
cp "$samples/deepmaps/cup.bmp" "$work/карты/чашка.bmp"
(cd "$work" && "$x86_64" 'карты/чашка.bmp' 'итог/x86.bmp' >/dev/null)
(cd "$work" && "${qemu[@]}" "$arm64" 'карты/чашка.bmp' 'итог/стереограмма.bmp' >/dev/null) || fail "Cyrillic names: refused"
cmp -s "$work/итог/x86.bmp" "$work/итог/стереограмма.bmp" || fail "Cyrillic names: no equal result"

verdict
