#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz/ and runs each for the given
# number of seconds (default 60) on a corpus that starts from our own seed
# files. A crash, a leak, an input slower than 1 s or one allocation above
# 100 MB leaves its input in build-fuzz/ and fails the script.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
compiler=$(command -v clang++-14 || command -v clang++)

cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build" ${JOBS:+-j "$JOBS"}
mkdir -p "$build/seeds/bmp" "$build/corpus"
"$build/bmp_seed_corpus" "$build/seeds/bmp"
"$build/picture_seed_corpus" "$build/seeds"

# The bounds a hostile file must keep: 1 s and 100 MB. An input slower than
# 1 s, or a single allocation above 100 MB, is a failure. The process as a
# whole may take 2 GB: the address sanitizer's shadow memory and its
# quarantine of freed blocks (256 MB) come on top of the readers' own, and
# grow with the corpus (runs of 5 s peaked at 60 to 630 MB, with no input
# reserving more than a few MB).
for target in bmp:bmp_reader png:png_reader jpeg:jpeg_reader tga:tga_reader pnm:pnm_reader \
              pixels:png_writer pixels:reveal; do
  seeds=${target%%:*}
  name=${target#*:}_fuzz
  mkdir -p "$build/corpus/$name"
  echo "== $name for $seconds s"
  "$build/$name" -max_total_time="$seconds" -max_len=65536 -timeout=1 -malloc_limit_mb=100 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/$name-" "$build/corpus/$name" "$build/seeds/$seeds"
done
