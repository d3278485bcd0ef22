#!/usr/bin/env bash
# Runs one scenario: its scripts in turn, each a start of the program, against one fresh program folder.
#   run_scenario.sh PROGRAM TEMPLATES BASE SCRIPT...
# An empty folder is seeded by the program itself. When BASE.home/ exists, its files are laid over a copy
# of the templates first (the program seeds only an empty folder). When BASE.expect/ exists, each of its
# files must equal the program folder's file of that name, byte for byte, after the last script.
# When BASE.pdf/ exists, each BASE.pdf/NAME.txt describes the program folder's PDF NAME after the last
# script: a first line "pages: N" (pdfinfo's count), then the text of pdftotext -layout with each run of
# blanks squeezed to one, blanks at line ends, page breaks and empty lines dropped, and today's date
# written DATE in the forms the program may print it (13 Dec 2026, 12/13/26, 12/13/2026, 13/12/2026,
# 13.12.2026, 2026-12-13), so the expectation holds on any day.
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

# A PDF as the BASE.pdf/ expectations describe it.
pdf_summary() {
    local dates=() form
    for form in '%-d %b %Y' '%-m/%-d/%y' '%-m/%-d/%Y' '%d/%m/%Y' '%d.%m.%Y' '%F'; do
        dates+=(-e "s#$(LC_ALL=C date +"$form" | sed 's/[./]/\\&/g')#DATE#g")
    done
    echo "pages: $(pdfinfo "$1" | sed -n 's/^Pages:[[:space:]]*//p')"
    pdftotext -layout "$1" - | tr -d '\f' | sed -e 's/[[:blank:]][[:blank:]]*/ /g' "${dates[@]}" -e 's/ $//' -e '/^$/d'
}

if [ -d "$base.pdf" ]; then
    for expected in "$base.pdf"/*.txt; do
        [ -f "$expected" ] || continue
        name=$(basename "$expected" .txt)
        if [ ! -f "$home/$name" ]; then
            echo "$name was not printed"
            exit 1
        fi
        if ! diff -u "$expected" <(pdf_summary "$home/$name"); then
            echo "$name differs from $expected"
            exit 1
        fi
    done
fi
exit 0
