#!/usr/bin/env bash
# The pictures of the README's "Beyond the wizard", made by our own command
# line from our cup: its random-dot stereogram at Quality 120, the same with
# guide marks, and the relief revealed from the first, all as PNG.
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
echo "The pictures are in $out_dir"
