#!/usr/bin/env bash
# Quorvane quick start: installs whatever is missing (Debian 12, apt-get; sudo
# when not root), builds Release into build/ and starts the program.
#
#   ./run.sh                 install, build, start the window
#   ./run.sh --build-only    install and build everything, start nothing
#
# BUILD_DIR (default build) and JOBS (default: number of cores) may be set.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev libxlsxwriter-dev zlib1g-dev
          fonts-liberation2 fonts-dejavu-core xvfb xauth librsvg2-bin desktop-file-utils appstream man-db
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

install_missing() {
    local missing=() pkg
    for pkg in "${PACKAGES[@]}"; do
        if [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null) != ii* ]]; then
            missing+=("$pkg")
        fi
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "run.sh: missing packages (${missing[*]}); run as root or install sudo" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y "${missing[@]}"
}

build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$BUILD_DIR" --parallel "$JOBS" "$@"
}

install_missing
if [[ ${1:-} == --build-only ]]; then
    build
    exit 0
fi

build --target quorvane quorvane-split
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display found (DISPLAY is not set), so the window cannot open."
    echo "Start it from a desktop session with: $BUILD_DIR/bin/quorvane"
    echo "Without a display, the command-line tool does the same work:"
    echo
    "$BUILD_DIR/bin/quorvane-split" --help
    exit 0
fi
exec "$BUILD_DIR/bin/quorvane" "$@"
