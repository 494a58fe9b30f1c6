#!/usr/bin/env bash
# The pictures of the README's "Beyond the wizard", made by our own command
# line from our cup: its random-dot stereogram at Quality 120, the same with
# guide marks, and the relief revealed from the first, all as PNG; then the
# linking's options, each beside the picture without it and with the relief
# revealed from it.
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

# The linking's options: hidden surfaces and tiles on the cup's random dots,
# the linking from the centre on its texture, sub-pixel separations on the
# gentle slopes of the sphere at a shallow depth.
texture=$bin_dir/textures/02.bmp
sphere=$bin_dir/deepmaps/sphere.bmp
make() {  # NAME OPTIONS...: the stereogram NAME.png and its relief NAME-revealed.png
    local name=$1
    shift
    "$stereogram" "$@" "$out_dir/$name.png" >/dev/null
    "$stereogram" --reveal "$out_dir/$name.png" "$out_dir/$name-revealed.png" >/dev/null
}
make cup-hidden-surface --quality 120 --hidden-surface "$map"
make cup-tileable --quality 120 --tileable "$map"
make cup-textured-tileable --quality 120 --texture "$texture" --tileable "$map"
make cup-textured --quality 120 --texture "$texture" "$map"
make cup-textured-from-centre --quality 120 --texture "$texture" --from-centre "$map"
make sphere --quality 30 "$sphere"
make sphere-oversample --quality 30 --oversample 4 "$sphere"
echo "The pictures are in $out_dir"
