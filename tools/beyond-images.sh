#!/usr/bin/env bash
# The pictures of the README's "Beyond the wizard", made by our own command
# line from our cup: its random-dot stereogram at Quality 120, the same with
# guide marks, and the relief revealed from the first, all as PNG; and an
# animation of the cup at half size sliding to the right, from maps that
# Netpbm shifts.
#
# usage: tools/beyond-images.sh [BIN_DIR [OUT_DIR]]
#   BIN_DIR defaults to build/bin, OUT_DIR to docs/beyond.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin_dir=$(cd "${1:-$root/build/bin}" && pwd)
out_dir=${2:-$root/docs/beyond}
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
stereogram=$bin_dir/stereogram
map=$bin_dir/deepmaps/cup.bmp

"$stereogram" --quality 120 "$map" "$out_dir/cup-stereogram.png" >/dev/null
"$stereogram" --quality 120 --guides "$map" "$out_dir/cup-guides.png" >/dev/null
"$stereogram" --reveal "$out_dir/cup-stereogram.png" "$out_dir/cup-revealed.png" >/dev/null
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
for step in 0 1 2 3 4 5 6 7; do
  bmptopnm "$map" 2>/dev/null | pamscale -reduce 2 2>/dev/null | pnmpad -white -left $((8 * step)) | pamcut -left 0 -width 300 |
    ppmtobmp -bpp 8 >"$frames/cup$step.bmp" 2>/dev/null
done
"$stereogram" --quality 120 --out-dir "$frames/out" --animation "$out_dir/cup-animation.png" --frame-ms 150 \
  "$frames"/cup?.bmp 2>/dev/null
echo "The pictures are in $out_dir"
