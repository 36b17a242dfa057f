#!/usr/bin/env bash
# Takes the words out of the textures that had English drawn into them (buttons, panel headers,
# the world-complete ribbon), so the screens write them as texts in the player's language
# (xml/lang.xml). Needs g++, the stb headers (libstb-dev) and ImageMagick. Running it again on
# its own output changes nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tex=$root/content/hd/textures
tool=$(mktemp -d)/erase_text
trap 'rm -rf "$(dirname "$tool")"' EXIT
g++ -O2 -std=c++17 "$root/tools/erase_text.cpp" -o "$tool" -I/usr/include/stb

# A button sheet: four states stacked, the same rectangle in each.
sheet() {  # file state_height x y w h sample_x
    local f=$tex/$1.png args=()
    for s in 0 1 2 3; do args+=("$3" "$(($4 + s * $2))" "$5" "$6" "$7"); done
    "$tool" "$f" "$f" "${args[@]}"
}
sheet menu_easy 96 40 20 140 52 32
sheet menu_hard 96 40 20 140 52 32
sheet menu_later 80 28 16 144 46 22
sheet menu_rate 80 28 16 144 46 22
sheet ui_ads_install 100 52 26 196 48 44

# The settings switches: two frames side by side, the word at the left of each.
for f in ui_set_music ui_set_sound ui_set_vibration ui_set_leftright; do
    "$tool" "$tex/$f.png" "$tex/$f.png" 8 12 146 76 158 308 12 146 76 458
done

# Panel headers and the rate dialog's two lines (flat colours, so any column beside them will do).
"$tool" "$tex/ui_le_panel.png" "$tex/ui_le_panel.png" 190 12 380 60 100
"$tool" "$tex/ui_lc_panel.png" "$tex/ui_lc_panel.png" 66 12 340 60 40
"$tool" "$tex/menu_rate_dialog.png" "$tex/menu_rate_dialog.png" 70 22 460 58 40 86 80 428 40 40
convert "$tex/ui_lc_stay.png" -fill 'rgb(123,79,201)' -draw "rectangle 14,18 286,60" -draw "rectangle 10,78 290,116" \
    "$tex/ui_lc_stay.png"

# The world-complete ribbon has notched ends under its words: it is drawn again, empty.
convert "$tex/ui_lc_win.png" \( -size 380x66 xc:none \) -geometry +0+234 -compose Copy -composite \
    -fill 'rgb(208,70,59)' -stroke 'rgb(20,10,36)' -strokewidth 4 \
    -draw "polygon 11,238 369,238 356,266 369,295 11,295 24,266" "$tex/ui_lc_win.png"
