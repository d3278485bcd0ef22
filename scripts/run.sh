#!/usr/bin/env bash
# Sets up, builds and starts Prospectra. Until the main window exists this opens the SQL front end on the
# master database in the program folder: give it an SQL text as the argument.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >/dev/null
home="${PROSPECTRA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/prospectra}"
mkdir -p "$home"
master="$home/masterlist.mdb"
if [ ! -f "$master" ]; then
    ./build/bin/prospectra-sql --create "$master"
fi
exec ./build/bin/prospectra-sql "$master" "${1:-SELECT count(*) AS tables FROM PSysTables}"
