#!/usr/bin/env bash
# Sets up, builds and starts Prospectra on the desktop. Its files live in the program folder:
# $PROSPECTRA_HOME, else $XDG_DATA_HOME/prospectra, else ~/.local/share/prospectra (seeded on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No desktop to show the program on: run it in a desktop session (or set DISPLAY)." >&2
    exit 1
fi
exec ./build/bin/prospectra "$@"
