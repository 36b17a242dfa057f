#!/usr/bin/env bash
# Draws the desktop-only pictures with ImageMagick: the focus ring that the keyboard and the
# gamepad move over the menu buttons, and the key legend that `egg play` shows in a level.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tex=$root/content/hd/textures
font=$root/content/hd/fonts/DejaVuSans-Bold.ttf
convert -size 128x128 xc:none -stroke "#ffe27a" -strokewidth 7 -fill none \
    -draw "roundrectangle 5,5 122,122 22,22" -stroke "#ffffff" -strokewidth 2 \
    -draw "roundrectangle 9,9 118,118 19,19" -depth 8 "PNG32:$tex/ui_focus.png"
convert -size 1000x64 xc:none -fill "rgba(20,14,40,0.78)" -draw "roundrectangle 0,0 999,63 18,18" \
    -font "$font" -pointsize 24 -fill "#ffffff" -gravity center \
    -annotate +0+0 "← →  roll     space  jump     x  action     c  change     z  zoom     esc  pause" \
    -depth 8 "PNG32:$tex/desktop_keys.png"
