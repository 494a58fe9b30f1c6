#!/usr/bin/env bash
# Builds the BMP reader's fuzzer with clang into build-fuzz/ and runs it for
# the given number of seconds (default 60) on a corpus that starts from our
# own seed files. A crash leaves its input in build-fuzz/ and fails the script.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
compiler=$(command -v clang++-14 || command -v clang++)

cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build"
mkdir -p "$build/corpus"
"$build/bmp_seed_corpus" "$build/corpus"
"$build/bmp_reader_fuzz" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
  -artifact_prefix="$build/" "$build/corpus"
