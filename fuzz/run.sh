#!/usr/bin/env bash
# Runs a libFuzzer campaign on one target:
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# TARGET is pipeline, amount, settings or loader. Builds the fuzz programs with
# clang into build-fuzz/ (BUILD_DIR overrides), starts from the committed seeds
# in fuzz/corpus/TARGET and keeps what it finds in build-fuzz/corpus/TARGET.
# A crashing input lands in build-fuzz/crashes/; copy it into
# fuzz/corpus/TARGET as a regression seed once the fault is fixed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if (($# < 2)); then
    echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target=$1 seconds=$2
shift 2
[[ -f fuzz/fuzz_$target.cpp ]] || { echo "fuzz/run.sh: no target '$target'" >&2; exit 2; }

BUILD_DIR=${BUILD_DIR:-build-fuzz}
if [[ ! -f $BUILD_DIR/CMakeCache.txt ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON
fi
cmake --build "$BUILD_DIR" --target "fuzz_$target"

work=$BUILD_DIR/corpus/$target
crashes=$BUILD_DIR/crashes
mkdir -p "$work" "$crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$BUILD_DIR/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$crashes/$target-" "$@" "$work" "fuzz/corpus/$target"
