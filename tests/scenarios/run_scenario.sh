#!/usr/bin/env bash
# Runs one scenario: its scripts in turn, each a start of the program, against one fresh program folder.
#   run_scenario.sh PROGRAM TEMPLATES BASE SCRIPT...
# An empty folder is seeded by the program itself. When BASE.home/ exists, its files are laid over a copy
# of the templates first (the program seeds only an empty folder). When BASE.expect/ exists, each of its
# files must equal the program folder's file of that name, byte for byte, after the last script.
# BASE.env and NAME.env beside a script NAME.scn hold NAME=VALUE lines (# for comments) put into the
# environment of every start, or of that script's start.
set -u
program=$1
templates=$2
base=$3
shift 3

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if [ -d "$base.home" ]; then
    cp -R "$templates/." "$home/"
    cp -R "$base.home/." "$home/"
fi

load_env() {
    [ -f "$1" ] || return 0
    local line
    while IFS= read -r line || [ -n "$line" ]; do
        case $line in '' | '#'*) continue ;; esac
        export "$line"
    done <"$1"
}

for script in "$@"; do
    echo "== $(basename "$script")"
    (
        load_env "$base.env"
        load_env "${script%.scn}.env"
        PROSPECTRA_HOME="$home" PROSPECTRA_TEMPLATES="$templates" QT_QPA_PLATFORM=offscreen \
            "$program" --script "$script"
    ) || exit 1
done

if [ -d "$base.expect" ]; then
    while IFS= read -r -d '' expected; do
        name=${expected#"$base.expect/"}
        if ! cmp "$expected" "$home/$name"; then
            echo "$name differs from $expected"
            exit 1
        fi
    done < <(find "$base.expect" -type f -print0)
fi
exit 0
