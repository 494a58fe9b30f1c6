#!/usr/bin/env bash
# Paired, interleaved timings (A, B, A, B …) of the command line against
# another command or against its byte floor, medians of PAIRED_RUNS pairs
# (default 9) after one untimed pair, with the load the machine had:
#   - a PNG result beside the BMP of the same 4000² map (PAIRED_SIZE), random
#     dots and texture, with the PNG's size beside zlib's level 6 on the same
#     rows (Python's zlib module, when there is a python3);
#   - a single 4000² and 8000² picture, BMP out, beside its byte floor: `cat`
#     the map to /dev/null, then `cp` the result to a new file; and the peak
#     memory of single calls at 4000², 8000² and 16000², BMP and PNG out,
#     beside the decoded map;
#   - 100 frames of 1920 × 1080 (--out-dir) beside their byte floor: `cat`
#     the maps to /dev/null, then `cp -r` the frames into a new folder; and
#     the frames' peak memory beside one call's.
#   - with PAIRED_BASE=ANOTHER_STEREOGRAM, the command beside that build of it
#     on a few everyday calls: before and after a change.
#   bash bench/paired.sh BINDIR
set -euo pipefail

bindir=$(cd "${1:?usage: paired.sh BINDIR}" && pwd)
ours=$bindir/stereogram
runs=${PAIRED_RUNS:-9}
size=${PAIRED_SIZE:-4000}
for tool in pgmramp ppmtobmp bmptopnm pamcut pnmtile pnmpad; do
  command -v "$tool" >/dev/null || { echo "paired.sh: $tool is missing (Debian netpbm)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Microseconds that "$@" takes, its output discarded.
elapsed() {
  local start=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null 2>&1
  local end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}

median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

# pair NAME_A NAME_B: runs the shell functions a and b alternately, each after
# its own clean-up (clean_a, clean_b, untimed); prints both medians in ms and
# their ratio.
pair() {
  local ta=() tb=()
  clean_a; a >/dev/null 2>&1; clean_b; b >/dev/null 2>&1
  for ((i = 0; i < runs; ++i)); do
    clean_a; ta+=("$(elapsed a)")
    clean_b; tb+=("$(elapsed b)")
  done
  local ma mb
  ma=$(printf '%s\n' "${ta[@]}" | median)
  mb=$(printf '%s\n' "${tb[@]}" | median)
  awk -v na="$1" -v nb="$2" -v a="$ma" -v b="$mb" \
    'BEGIN { printf "%-34s %9.1f ms   %-26s %9.1f ms   ratio %.2f\n", na, a / 1000, nb, b / 1000, a / b }'
}

echo "load before: $(uptime | sed 's/.*load average/load average/')"

# Before and after: with PAIRED_BASE naming another build's stereogram, the
# two side by side on a 600² and a 4000² map, random dots, a texture,
# Quality 400, a PNG result and the guides.
if [[ -n ${PAIRED_BASE:-} ]]; then
  base=$PAIRED_BASE
  bmptopnm "$bindir/textures/02.bmp" 2>/dev/null | pamcut -width 128 | pnmtile 128 4000 | ppmtobmp -bpp 24 >"$work/texture.bmp" 2>/dev/null
  for side in 600 4000; do
    pgmramp -ellipse "$side" "$side" | ppmtobmp -bpp 8 >"$work/map.bmp" 2>/dev/null
    for options in "" "--texture $work/texture.bmp" "--quality 400" "--guides" "png"; do
      result=$work/out.bmp
      [[ $options == png ]] && { result=$work/out.png; options=""; }
      clean_a() { rm -f "$result"; }
      clean_b() { rm -f "$result"; }
      # shellcheck disable=SC2086
      a() { "$ours" $options "$work/map.bmp" "$result"; }
      # shellcheck disable=SC2086
      b() { "$base" $options "$work/map.bmp" "$result"; }
      pair "$side² ${options:-plain} ${result##*.}" "before"
    done
  done
  rm -f "$work"/map.bmp "$work"/texture.bmp "$work"/out.*
fi

# PNG beside BMP.
pgmramp -ellipse "$size" "$size" | ppmtobmp -bpp 8 >"$work/map.bmp" 2>/dev/null
bmptopnm "$bindir/textures/02.bmp" 2>/dev/null | pamcut -width 128 | pnmtile 128 "$size" | ppmtobmp -bpp 24 >"$work/texture.bmp" 2>/dev/null
sync
for picture in random-dot textured; do
  texture=()
  [[ $picture == textured ]] && texture=(--texture "$work/texture.bmp")
  clean_a() { rm -f "$work/out.png"; }
  clean_b() { rm -f "$work/out.bmp"; }
  a() { "$ours" "${texture[@]}" "$work/map.bmp" "$work/out.png"; }
  b() { "$ours" "${texture[@]}" "$work/map.bmp" "$work/out.bmp"; }
  pair "$size² $picture PNG" "BMP"
  a >/dev/null
  b >/dev/null
  if command -v python3 >/dev/null; then
    python3 - "$work/out.bmp" "$work/out.png" <<'PY'
import sys, zlib
bmp, png = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
width, height = int.from_bytes(bmp[18:22], 'little'), int.from_bytes(bmp[22:26], 'little')
stride, first = (3 * width + 3) // 4 * 4, int.from_bytes(bmp[10:14], 'little')
rows = []
for y in range(height - 1, -1, -1):  # top row first, red green blue
    row = bmp[first + y * stride: first + y * stride + 3 * width]
    rgb = bytearray(row)
    rgb[0::3], rgb[2::3] = row[2::3], row[0::3]
    rows.append(b'\0' + bytes(rgb))
level6 = len(zlib.compress(b''.join(rows), 6))
print(f"  PNG {len(png)} bytes, one zlib stream of level 6 on its rows {level6} bytes: {len(png) / level6:.3f}")
PY
  fi
done
rm -f "$work"/map.bmp "$work"/texture.bmp "$work"/out.*

# A single picture beside its byte floor, BMP out: `cat` the map to
# /dev/null, then `cp` the result to a new file; at each of
# PAIRED_FLOOR_SIZES (default "4000 8000").
for side in ${PAIRED_FLOOR_SIZES:-4000 8000}; do
  pgmramp -ellipse "$side" "$side" | ppmtobmp -bpp 8 >"$work/map.bmp" 2>/dev/null
  "$ours" "$work/map.bmp" "$work/kept.bmp" >/dev/null
  sync
  clean_a() { rm -f "$work/out.bmp"; }
  clean_b() { rm -f "$work/copy.bmp"; }
  a() { "$ours" "$work/map.bmp" "$work/out.bmp"; }
  b() { cat "$work/map.bmp" >/dev/null && cp "$work/kept.bmp" "$work/copy.bmp"; }
  pair "$side² random-dot BMP" "its byte floor"
  rm -f "$work"/map.bmp "$work"/kept.bmp "$work"/out.bmp "$work"/copy.bmp
done

# Peak memory of a single call beside its decoded map (an 8-bit map: a byte
# a pixel, rows padded to 4 bytes), BMP and PNG out, at each of
# PAIRED_MEMORY_SIZES (default "4000 8000 16000").
for side in ${PAIRED_MEMORY_SIZES:-4000 8000 16000}; do
  pgmramp -ellipse "$side" "$side" | ppmtobmp -bpp 8 >"$work/map.bmp" 2>/dev/null
  decoded=$(((side + 3) / 4 * 4 * side / 1024))
  for form in bmp png; do
    /usr/bin/time -f %M -o "$work/peak" "$ours" "$work/map.bmp" "$work/out.$form" >/dev/null
    peak=$(tail -1 "$work/peak")
    echo "$side² $form: peak memory $((peak / 1024)) MB, the decoded map $((decoded / 1024)) MB, above it $(((peak - decoded) / 1024)) MB"
    rm -f "$work/out.$form"
  done
  rm -f "$work/map.bmp"
done

# Frames beside their byte floor: a dome moving right.
mkdir -p "$work/maps"
pgmramp -ellipse 700 700 >"$work/dome.pgm"
for ((f = 0; f < 100; ++f)); do
  pnmpad -white -left $((200 + 10 * f)) -right $((1020 - 10 * f)) -top 190 -bottom 190 "$work/dome.pgm" |
    pamcut -width 1920 -height 1080 | ppmtobmp -bpp 8 >"$work/maps/frame$(printf %02d "$f").bmp" 2>/dev/null
done
sync
clean_a() { rm -rf "$work/frames"; }
clean_b() { rm -rf "$work/copy"; }
a() { "$ours" --quality 100 --out-dir "$work/frames" "$work"/maps/*.bmp; }
b() { cat "$work"/maps/*.bmp >/dev/null && cp -r "$work/frames-kept" "$work/copy"; }
clean_a; a >/dev/null 2>&1; cp -r "$work/frames" "$work/frames-kept"
pair "100 frames of 1920 × 1080" "their byte floor"
/usr/bin/time -f %M -o "$work/one" "$ours" --quality 100 "$work/maps/frame00.bmp" "$work/one.bmp" >/dev/null
rm -rf "$work/frames"
/usr/bin/time -f %M -o "$work/all" "$ours" --quality 100 --out-dir "$work/frames" "$work"/maps/*.bmp 2>/dev/null
echo "peak memory: one call $(tail -1 "$work/one") KB, the 100 frames $(tail -1 "$work/all") KB"
echo "load after: $(uptime | sed 's/.*load average/load average/')"
