#!/usr/bin/env bash
# Regenerates every sound of the game into content/hd/sounds/ from tools/make_sounds.cpp
# (a small synthesiser; needs only a C++17 compiler). Old music files that no piece
# replaces are not removed: board.xml and the menus name the pieces this writes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(mktemp -d)/make_sounds
trap 'rm -rf "$(dirname "$bin")"' EXIT
c++ -O2 -std=c++17 -ffp-contract=off "$root/tools/make_sounds.cpp" -o "$bin"
"$bin" "$root/content/hd/sounds"
