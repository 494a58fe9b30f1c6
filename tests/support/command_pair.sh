# The command lines of two builds side by side, for the scripts that compare
# another system's or processor's build with this one's, sourced by them.
# The caller sets:
#   reference, other  the commands that run each build's program (arrays)
#   reference_name    this build's name in messages ("Linux", "x86-64")
#   samples           the folder that holds deepmaps/ and textures/
#   work              a scratch folder
# The other's lines may end in CRLF (the Windows console): its CRs are dropped.

# Counts a failure and goes on; verdict ends the script with them.
failures=0
cases=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
verdict() {
  echo "$cases results compared byte for byte"
  [ "$failures" = 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
}

# Runs both with the same arguments and then REFERENCE_RESULT or OTHER_RESULT
# when set; compares exit codes, progress lines and messages.
same() {
  local what=$1
  shift
  local reference_status=0 other_status=0
  "${reference[@]}" "$@" ${REFERENCE_RESULT:+"$REFERENCE_RESULT"} >"$work/reference.out" 2>"$work/reference.err" ||
    reference_status=$?
  "${other[@]}" "$@" ${OTHER_RESULT:+"$OTHER_RESULT"} >"$work/other.out" 2>"$work/other.err" || other_status=$?
  [ "$reference_status" = "$other_status" ] || fail "$what: exit $other_status, on $reference_name $reference_status"
  # The elapsed time differs from run to run, and the last line names each
  # build's own result.
  local same_lines=(-e '/^Выполнено за/d' -e 's/^Стереограмма сохранена: .*/Стереограмма сохранена:/')
  diff <(sed "${same_lines[@]}" "$work/reference.out") <(tr -d '\r' <"$work/other.out" | sed "${same_lines[@]}") \
    >/dev/null || fail "$what: the progress lines differ"
  diff "$work/reference.err" <(tr -d '\r' <"$work/other.err") >"$work/diff" ||
    fail "$what: the messages differ: $(cat "$work/diff")"
}

# The result files of both, byte for byte.
results_equal() {
  local what=$1
  shift
  REFERENCE_RESULT=$work/reference.bmp OTHER_RESULT=$work/other.bmp same "$what" "$@"
  cmp -s "$work/reference.bmp" "$work/other.bmp" || fail "$what: the results differ"
  rm -f "$work/reference.bmp" "$work/other.bmp"
}

# Every sample with and without the texture at Quality 10, 153 and 400, and
# 4000 × 4000 maps of 8 and 24 bits; counts them in cases.
samples_equal() {
  local map quality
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
  results_equal "4000 × 4000, 8 bits" --quality 153 "$work/big8.bmp"
  results_equal "4000 × 4000, 24 bits" --quality 120 "$work/big24.bmp"
  cases=$((cases + 2))
}

# The refusals: the same messages and exit codes; and --help in Russian.
refusals_equal() {
  same "a missing depth map" "$work/missing.bmp" "$work/r.bmp"
  same "a bad Quality" --quality 9 "$samples/deepmaps/cup.bmp" "$work/r.bmp"
  same "a missing argument" "$samples/deepmaps/cup.bmp"
  same "--help" --help
  grep -q 'Использование: stereogram' "$work/other.out" || fail "--help: no Russian text"
}
