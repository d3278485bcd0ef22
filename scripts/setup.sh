#!/usr/bin/env bash
# Installs what Prospectra needs to build and test (Debian packages; safe to run again), then configures
# and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins libsqlite3-dev sqlite3 mdbtools-dev mdbtools
    libgtest-dev libphonenumber-dev
    libgsf-1-dev
    libfreexl-dev libwps-dev
    fonts-dejavu-core fontconfig
    gnumeric libwps-tools python3-xlrd python3-dbfread pxlib-dev
    python3-dbf
    libgumbo-dev
    poppler-utils unrtf
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
