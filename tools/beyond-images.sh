#!/usr/bin/env bash
# The pictures of the README's "Beyond the wizard", made by our own command
# line from our cup: its random-dot stereogram at Quality 120, the same with
# guide marks, and the relief revealed from the first; the cup with our
# texture as it is, shifted, shifted and tiled, and magnified, each with its
# relief revealed; a colour picture drawn here from the cup's depth map,
# painted on its relief, revealed too; all as PNG; and an animation of the
# cup at half size sliding to the right, from maps that Netpbm shifts;
# then the linking's options, each beside the picture without it and with the
# relief revealed from it.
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

texture=$bin_dir/textures/02.bmp
for pattern in "texture:" "shifted:--texture-shift 100,0" "tiled:--texture-shift 100,0 --tile" \
               "magnified:--magnify 3"; do
  name=${pattern%%:*}
  # shellcheck disable=SC2086 # the options are words
  "$stereogram" --quality 120 --texture "$texture" ${pattern#*:} "$map" "$out_dir/cup-$name.png" >/dev/null
  "$stereogram" --reveal "$out_dir/cup-$name.png" "$out_dir/cup-$name-revealed.png" >/dev/null
done

# The colours on the cup: red and yellow bands slanting across the cup and
# its saucer (every depth nearer than the white background), the background
# blue; a binary PPM drawn from the 8-bit map's rows, stored bottom up.
od -An -v -tu1 -j1078 -w600 "$map" | LC_ALL=C awk '
  { rows[NR] = $0 }
  END {
    printf "P6\n600 600\n255\n"
    for (y = 0; y < 600; ++y) {
      split(rows[600 - y], depth, " ")
      for (x = 0; x < 600; ++x) {
        if (depth[x + 1] == 255) printf "%c%c%c", 70, 120, 200
        else if (int((x + y) / 40) % 2) printf "%c%c%c", 235, 190, 40
        else printf "%c%c%c", 210, 40, 40
      }
    }
  }' >"$work/colours.ppm"
pnmtopng "$work/colours.ppm" >"$out_dir/cup-colours.png"  # netpbm's, for the README to show
"$stereogram" --quality 120 --texture-map "$work/colours.ppm" "$map" "$out_dir/cup-painted.png" >/dev/null
"$stereogram" --reveal "$out_dir/cup-painted.png" "$out_dir/cup-painted-revealed.png" >/dev/null

frames=$work/frames
mkdir "$frames"
for step in 0 1 2 3 4 5 6 7; do
  bmptopnm "$map" 2>/dev/null | pamscale -reduce 2 2>/dev/null | pnmpad -white -left $((8 * step)) | pamcut -left 0 -width 300 |
    ppmtobmp -bpp 8 >"$frames/cup$step.bmp" 2>/dev/null
done
"$stereogram" --quality 120 --out-dir "$frames/out" --animation "$out_dir/cup-animation.png" --frame-ms 150 \
  "$frames"/cup?.bmp 2>/dev/null

# The linking's options: hidden surfaces and tiles on the cup's random dots,
# the linking from the centre on its texture, sub-pixel separations on the
# gentle slopes of the sphere at a shallow depth.
sphere=$bin_dir/deepmaps/sphere.bmp
draw() {  # NAME OPTIONS...: the stereogram NAME.png and its relief NAME-revealed.png
    local name=$1
    shift
    "$stereogram" "$@" "$out_dir/$name.png" >/dev/null
    "$stereogram" --reveal "$out_dir/$name.png" "$out_dir/$name-revealed.png" >/dev/null
}
draw cup-hidden-surface --quality 120 --hidden-surface "$map"
draw cup-tileable --quality 120 --tileable "$map"
draw cup-textured-tileable --quality 120 --texture "$texture" --tileable "$map"
draw cup-textured-from-centre --quality 120 --texture "$texture" --from-centre "$map"
draw sphere --quality 30 "$sphere"
draw sphere-oversample --quality 30 --oversample 4 "$sphere"
echo "The pictures are in $out_dir"
