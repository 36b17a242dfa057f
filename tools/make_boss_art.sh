#!/usr/bin/env bash
# Draws the bosses' pictures with ImageMagick into content/hd/textures (boss_*.png).
# Flat shapes with dark outlines, in the manner of the enemies' pictures.
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")/.." && pwd)/content/hd/textures}
c() { convert -size "$1" xc:none -strokewidth 3 "${@:3}" -define png:exclude-chunks=date,time "$out/$2"; }

# The rolling boss: a green armoured ball with a horn band (two frames: rolling, tired).
c 256x128 boss_roll.png \
  -fill '#3f9a3a' -stroke '#16361a' -draw 'circle 64,64 64,6' \
  -fill '#2c6e29' -draw 'arc 10,10 118,118 200,340' \
  -fill '#e9e4c8' -stroke '#16361a' -draw 'polygon 40,30 50,8 58,30' -draw 'polygon 70,30 80,8 88,30' \
  -fill '#ffd23a' -draw 'circle 48,62 48,52' -draw 'circle 80,62 80,52' \
  -fill '#101010' -stroke none -draw 'circle 50,62 50,57' -draw 'circle 82,62 82,57' \
  -fill '#3f9a3a' -stroke '#16361a' -draw 'circle 192,68 192,10' \
  -fill '#e9e4c8' -draw 'polygon 168,34 178,12 186,34' -draw 'polygon 198,34 208,12 216,34' \
  -fill none -stroke '#101010' -draw 'line 170,66 186,62' -draw 'line 200,62 216,66' \
  -fill '#8fd0ff' -stroke '#1b4a6a' -draw 'circle 226,40 226,32'
# The flying fire-spitter: a red winged dragon head (frames: flying, mouth open).
c 320x112 boss_flyer.png \
  -fill '#b8322a' -stroke '#3a0c0a' -draw 'polygon 8,40 60,20 60,70' -draw 'polygon 152,40 100,20 100,70' \
  -fill '#d9493c' -draw 'ellipse 80,56 44,40 0,360' \
  -fill '#ffe36a' -draw 'circle 64,44 64,36' -draw 'circle 96,44 96,36' \
  -fill '#101010' -stroke none -draw 'circle 66,44 66,40' -draw 'circle 98,44 98,40' \
  -fill '#3a0c0a' -draw 'rectangle 64,74 96,80' \
  -fill '#b8322a' -stroke '#3a0c0a' -draw 'polygon 168,40 220,20 220,70' -draw 'polygon 312,40 260,20 260,70' \
  -fill '#d9493c' -draw 'ellipse 240,56 44,40 0,360' \
  -fill '#ffe36a' -draw 'circle 224,44 224,36' -draw 'circle 256,44 256,36' \
  -fill '#101010' -stroke none -draw 'circle 226,44 226,40' -draw 'circle 258,44 258,40' \
  -fill '#ff9a1a' -stroke '#3a0c0a' -draw 'ellipse 240,80 18,14 0,360'
# The summoner: a purple witch in a mortar (frames: cast, unseen).
c 256x160 boss_witch.png \
  -fill '#6d6a63' -stroke '#26241f' -draw 'polygon 20,100 108,100 96,150 32,150' \
  -fill '#7b3fa8' -stroke '#2a1040' -draw 'polygon 40,100 88,100 64,40' \
  -fill '#2a1040' -draw 'polygon 36,44 92,44 64,4' \
  -fill '#9ed36a' -stroke '#2a4010' -draw 'circle 64,54 64,40' \
  -fill '#ff3a3a' -stroke none -draw 'circle 58,52 58,49' -draw 'circle 72,52 72,49' \
  -fill '#8a5a2a' -stroke '#3a240a' -draw 'line 104,30 120,150' \
  -fill '#6d6a6340' -stroke '#26241f40' -draw 'polygon 148,100 236,100 224,150 160,150' \
  -fill '#7b3fa840' -stroke '#2a104040' -draw 'polygon 168,100 216,100 192,40'
# The charging bull: brown, horned, with a nose ring.
c 192x128 boss_bull.png \
  -fill '#7a4a22' -stroke '#2a1606' -draw 'roundrectangle 20,40 172,110 24,24' \
  -fill '#6a3e1a' -draw 'rectangle 36,100 56,124' -draw 'rectangle 136,100 156,124' \
  -fill '#e9e4c8' -stroke '#2a1606' -draw 'polygon 60,44 30,8 76,36' -draw 'polygon 132,44 162,8 116,36' \
  -fill '#c98a5a' -draw 'ellipse 96,86 30,18 0,360' \
  -fill '#f4f0e0' -stroke '#2a1606' -draw 'ellipse 96,58 42,12 0,360' \
  -fill '#101010' -stroke none -draw 'circle 86,86 86,82' -draw 'circle 106,86 106,82' \
  -fill none -stroke '#ffd23a' -strokewidth 3 -draw 'arc 88,92 104,108 0,180'
# Small pieces: an eye, a hit flash, the rage steam.
c 24x24 boss_eye.png -fill white -stroke '#101010' -draw 'circle 12,12 12,2' -fill '#101010' -draw 'circle 12,12 12,7'
c 24x24 boss_pupil.png -fill '#101010' -stroke none -draw 'circle 12,12 12,5'
c 128x128 boss_hit.png -fill '#ffffffa0' -stroke '#ff4a2a' -draw 'polygon 64,4 78,44 124,40 88,70 108,120 64,90 20,120 40,70 4,40 50,44'
c 64x32 boss_rage.png -fill '#ff3a1a' -stroke '#5a0a00' -draw 'ellipse 16,16 12,10 0,360' -draw 'ellipse 48,16 12,10 0,360'
# What bosses throw: swords and skulls that fall and crush.
c 32x96 boss_sword.png -fill '#c9d2dc' -stroke '#3a4048' -draw 'polygon 16,4 24,20 24,70 8,70 8,20' \
  -fill '#8a5a2a' -stroke '#3a240a' -draw 'rectangle 2,70 30,76' -draw 'rectangle 12,76 20,92'
c 32x96 boss_sword_2.png -fill '#ffcf4a' -stroke '#5a3a00' -draw 'polygon 16,4 26,22 24,70 8,70 6,22' \
  -fill '#5a2a8a' -stroke '#24083a' -draw 'rectangle 0,70 32,76' -draw 'rectangle 12,76 20,92'
c 48x48 boss_skull.png -fill '#efe9d6' -stroke '#3a3428' -draw 'circle 24,20 24,4' -draw 'rectangle 14,30 34,44' \
  -fill '#101010' -stroke none -draw 'circle 17,20 17,14' -draw 'circle 31,20 31,14' -draw 'rectangle 18,36 30,40'
# The witch of the patrol: green skin, orange hair, a black hat and a red cloak; her spinning
# charm and her broom hang on joints.
c 128x144 boss_vedma.png \
  -fill '#b0202a' -stroke '#3a0a0c' -draw 'polygon 30,140 98,140 84,60 44,60' \
  -fill '#ff8a1a' -stroke '#5a2a00' -draw 'ellipse 64,58 34,22 0,360' \
  -fill '#6fbf4a' -stroke '#1f4010' -draw 'circle 64,60 64,38' \
  -fill '#202020' -stroke '#000000' -draw 'polygon 24,40 104,40 70,2' \
  -fill '#ffe36a' -stroke none -draw 'circle 54,58 54,52' -draw 'circle 76,58 76,52' \
  -fill '#101010' -draw 'circle 55,58 55,55' -draw 'circle 77,58 77,55' \
  -fill '#1f4010' -draw 'polygon 60,66 68,66 64,80'
c 64x64 boss_charm.png -fill '#9a3ad0' -stroke '#2a0a40' \
  -draw 'polygon 32,2 40,22 62,22 44,36 52,60 32,46 12,60 20,36 2,22 24,22' -fill '#ffe36a' -draw 'circle 32,32 32,26'
c 192x24 boss_broom.png -fill '#8a5a2a' -stroke '#3a240a' -draw 'rectangle 4,9 140,15' \
  -fill '#d9b24a' -stroke '#5a4010' -draw 'polygon 136,2 190,0 190,24 136,22'
# The gunner: a stocky soldier in grey-blue with a green helmet and a rocket tube.
c 112x128 boss_gunner.png \
  -fill '#4a5a7a' -stroke '#141c2a' -draw 'roundrectangle 28,48 84,112 10,10' \
  -fill '#2a3242' -draw 'rectangle 32,108 50,126' -draw 'rectangle 62,108 80,126' \
  -fill '#e8c49a' -stroke '#4a3018' -draw 'circle 56,36 56,16' \
  -fill '#4a7a2a' -stroke '#1a300a' -draw 'arc 30,6 82,50 180,360' -draw 'rectangle 28,26 84,30' \
  -fill '#101010' -stroke none -draw 'rectangle 44,34 52,40' -draw 'rectangle 60,34 68,40' \
  -fill '#6a6a6a' -stroke '#202020' -draw 'rectangle 0,56 110,72' -fill '#ff5a1a' -draw 'circle 108,64 108,58'
# The vanishing boss: a hooded shade in dark violet with glowing eyes and spiked feet.
c 112x128 boss_shade.png \
  -fill '#3a2a5a' -stroke '#120a22' -draw 'polygon 56,4 96,40 100,108 12,108 16,40' \
  -fill '#120a22' -draw 'ellipse 56,40 26,20 0,360' \
  -fill '#7affea' -stroke none -draw 'circle 46,40 46,35' -draw 'circle 66,40 66,35' \
  -fill '#a0a0b0' -stroke '#303040' -draw 'polygon 14,108 24,126 34,108' -draw 'polygon 44,108 56,126 68,108' -draw 'polygon 78,108 88,126 98,108'
# The ogre: a hulking grey-green brute with a tusked underbite and a loincloth (frames:
# walking, raging to the right with red eyes and a roar, raging to the left); his saw blade
# and his club hang on joints. ogre X adds the body and head of the frame starting at x = X
# to the drawing `art`; rage X MOUTH adds the open mouth (centred at X + MOUTH), the tusks
# and the red eyes of a raging frame.
ogre() {
  local x=$1
  art+=(-fill '#7a8a5a' -stroke '#232a14' -draw "roundrectangle $((x + 30)),50 $((x + 114)),150 26,26"
    -fill '#8a5a2a' -stroke '#3a240a' -draw "polygon $((x + 34)),118 $((x + 110)),118 $((x + 100)),148 $((x + 44)),148"
    -fill '#8a9a66' -stroke '#232a14' -draw "circle $((x + 72)),44 $((x + 72)),10")
}
rage() {
  local x=$1 m=$(($1 + $2))
  art+=(-fill '#3a0a0a' -stroke '#232a14' -draw "ellipse $m,56 14,10 0,360"
    -fill '#f4f0e0' -draw "polygon $((m - 12)),58 $((m - 8)),44 $((m - 4)),58" -draw "polygon $((m + 4)),58 $((m + 8)),44 $((m + 12)),58"
    -fill '#ff2a1a' -stroke none -draw "circle $((x + 60)),32 $((x + 60)),26" -draw "circle $((x + 84)),32 $((x + 84)),26"
    -fill none -stroke '#232a14' -draw "line $((x + 50)),20 $((x + 66)),26" -draw "line $((x + 94)),20 $((x + 78)),26")
}
art=()
ogre 0
art+=(-fill '#f4f0e0' -stroke '#232a14' -draw 'polygon 56,58 62,42 66,58' -draw 'polygon 78,58 82,42 88,58'
  -fill '#ffe36a' -stroke none -draw 'circle 60,34 60,28' -draw 'circle 84,34 84,28'
  -fill '#101010' -draw 'circle 61,34 61,31' -draw 'circle 85,34 85,31')
ogre 144; rage 144 80
ogre 288; rage 288 64
c 432x160 boss_ogre.png "${art[@]}"
# The boar: a bristly dark-brown boar facing right with a pink snout, white tusks and a
# ridge of bristles (its eyes are pupils laid over the white eye patches); its curly tail
# and a bell hang on joints.
c 176x128 boss_boar.png \
  -fill '#5a3a22' -stroke '#1e1008' -draw 'ellipse 84,56 72,46 0,360' \
  -fill '#4a2e1a' -draw 'rectangle 34,4 50,22' -draw 'rectangle 112,4 128,22' \
  -fill '#3a2212' -draw 'polygon 30,96 40,112 50,96 60,112 70,96 80,112 90,96 100,112 110,96' \
  -fill '#6a4a2e' -draw 'ellipse 132,66 36,34 0,360' \
  -fill white -stroke '#1e1008' -draw 'circle 118,44 118,36' -draw 'circle 142,44 142,36' \
  -fill '#e89aa0' -stroke '#6a2a30' -draw 'ellipse 160,80 14,16 0,360' \
  -fill '#6a2a30' -stroke none -draw 'circle 156,76 156,73' -draw 'circle 164,76 164,73' \
  -fill '#f4f0e0' -stroke '#1e1008' -draw 'polygon 146,92 170,108 152,98' -draw 'polygon 160,94 176,104 162,100'
c 40x40 boss_tail.png -fill none -stroke '#5a3a22' -strokewidth 5 -draw 'arc 6,6 34,34 0,300' -draw 'arc 14,14 26,26 90,360'
c 32x40 boss_bell.png -fill '#d9b24a' -stroke '#5a4010' -draw 'polygon 6,34 26,34 22,10 10,10' -draw 'rectangle 14,2 18,10' \
  -fill '#5a4010' -draw 'circle 16,36 16,33'
c 64x64 boss_saw.png -fill '#c9d2dc' -stroke '#3a4048' \
  -draw 'polygon 32,0 38,12 52,6 50,20 64,24 54,34 62,46 48,46 46,60 36,52 28,64 24,50 10,56 14,42 0,36 12,28 4,16 18,16 20,2 28,12' \
  -fill '#6a7078' -draw 'circle 32,32 32,24' -fill '#3a4048' -stroke none -draw 'circle 32,32 32,28'
c 40x120 boss_club.png -fill '#8a5a2a' -stroke '#3a240a' -draw 'polygon 14,118 26,118 30,40 10,40' \
  -fill '#a0703a' -draw 'ellipse 20,26 18,26 0,360' -fill '#6a6a6a' -stroke '#202020' -draw 'circle 10,18 10,14' -draw 'circle 30,26 30,22' -draw 'circle 18,36 18,32'
