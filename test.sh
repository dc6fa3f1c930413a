#!/usr/bin/env bash
# Installs whatever is missing, builds everything into build/ and runs every
# test. Window tests draw offscreen (QT_QPA_PLATFORM=offscreen), so no X
# server is needed; QV_XVFB=1 runs the tests under xvfb-run all the same.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./run.sh --build-only
BUILD_DIR=${BUILD_DIR:-build}
CTEST=(ctest --test-dir "$BUILD_DIR" --output-on-failure)
if [[ ${QV_XVFB:-0} == 1 ]]; then
    exec xvfb-run -a "${CTEST[@]}"
fi
exec "${CTEST[@]}"
