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
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs both programs with the same arguments and then X86_RESULT or
# ARM_RESULT when set; compares exit codes, progress lines and messages.
same() {
  local what=$1
  shift
  local x86_status=0 arm_status=0
  "$x86_64" "$@" ${X86_RESULT:+"$X86_RESULT"} >"$work/x86.out" 2>"$work/x86.err" || x86_status=$?
  "${qemu[@]}" "$arm64" "$@" ${ARM_RESULT:+"$ARM_RESULT"} >"$work/arm.out" 2>"$work/arm.err" || arm_status=$?
  [ "$x86_status" = "$arm_status" ] || fail "$what: exit $arm_status, on x86-64 $x86_status"
  # The elapsed time differs from run to run.
  diff <(grep -v '^Выполнено за' "$work/x86.out") <(grep -v '^Выполнено за' "$work/arm.out") >/dev/null ||
    fail "$what: the progress lines differ"
  diff "$work/x86.err" "$work/arm.err" >"$work/diff" || fail "$what: the messages differ: $(cat "$work/diff")"
}

# The result files of both, byte for byte.
results_equal() {
  local what=$1
  shift
  X86_RESULT=$work/x86.bmp ARM_RESULT=$work/arm.bmp same "$what" "$@"
  cmp -s "$work/x86.bmp" "$work/arm.bmp" || fail "$what: the results differ"
  rm -f "$work/x86.bmp" "$work/arm.bmp"
}

cases=0
for map in "$samples"/deepmaps/*.bmp; do
  for quality in 10 153 400; do
    results_equal "$(basename "$map") at $quality" --quality "$quality" "$map"
    results_equal "$(basename "$map") at $quality with the texture" --quality "$quality" \
      --texture "$samples/textures/02.bmp" "$map"
    cases=$((cases + 2))
  done
done
pgmramp -ellipse 4000 4000 | ppmtobmp -bpp 8 >"$work/big8.bmp" 2>/dev/null
pgmramp -ellipse 4000 4000 | pgmtoppm '#ff8040' | ppmtobmp -bpp 24 >"$work/big24.bmp" 2>/dev/null
# Blue the depth, green and red running with the columns and the rows.
pgmramp -ellipse 4000 4000 >"$work/blue.pgm"
pgmramp -lr 4000 4000 >"$work/green.pgm"
pgmramp -tb 4000 4000 >"$work/red.pgm"
rgb3toppm "$work/red.pgm" "$work/green.pgm" "$work/blue.pgm" | ppmtobmp -bpp 24 >"$work/colours.bmp" 2>/dev/null
results_equal "4000 × 4000, 8 bits" --quality 153 "$work/big8.bmp"
results_equal "4000 × 4000, 24 bits" --quality 120 "$work/big24.bmp"
results_equal "4000 × 4000 of colours" --quality 400 "$work/colours.bmp"
cases=$((cases + 3))

# Refusals: the same messages and exit codes.
same "a missing depth map" "$work/missing.bmp" "$work/r.bmp"
same "a bad Quality" --quality 9 "$samples/deepmaps/cup.bmp" "$work/r.bmp"
same "a missing argument" "$samples/deepmaps/cup.bmp"
same "--help" --help
grep -q 'Использование: stereogram' "$work/arm.out" || fail "--help: no Russian text"

# Cyrillic names, relative to the folder the command was started in.
mkdir -p "$work/карты"
cp "$samples/deepmaps/cup.bmp" "$work/карты/чашка.bmp"
(cd "$work" && "$x86_64" 'карты/чашка.bmp' 'итог/x86.bmp' >/dev/null)
(cd "$work" && "${qemu[@]}" "$arm64" 'карты/чашка.bmp' 'итог/стереограмма.bmp' >/dev/null) || fail "Cyrillic names: refused"
cmp -s "$work/итог/x86.bmp" "$work/итог/стереограмма.bmp" || fail "Cyrillic names: no equal result"

echo "$cases results compared byte for byte"
[ "$failures" = 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
