#!/usr/bin/env bash
# Makes the bosses' music and sounds with sox into content/hd/sounds (44.1 kHz, 16-bit mono).
# The music is a four-bar loop at 150 beats a minute in D minor: a driving bass of eighths
# under a square-wave riff.
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")/.." && pwd)/content/hd/sounds}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 44100 -b 16 -c 1)
e=0.2  # an eighth at 150 bpm
note() {  # file wave freq length volume
  sox -R -n "${fmt[@]}" "$1" synth "$4" "$2" "$3" fade 0.005 "$4" 0.03 vol "$5"
}
bass=(D2 D2 D3 D2 F2 F2 F3 F2 A#1 A#1 A#2 A#1 C2 C2 C3 A1)
riff=(D4 F4 A4 D5 C5 A4 F4 A4 A#4 A4 G4 F4 E4 F4 G4 A4)
freq() { python3 -c "import sys;n=sys.argv[1];names={'C':0,'C#':1,'D':2,'D#':3,'E':4,'F':5,'F#':6,'G':7,'G#':8,'A':9,'A#':10,'B':11};o=int(n[-1]);k=names[n[:-1]];print(round(440*2**((o-4)+(k-9)/12),2))" "$1"; }
b=(); r=()
for bar in 0 1; do
  for i in "${!bass[@]}"; do
    f=$(freq "${bass[$i]}"); note "$tmp/b$bar$i.wav" sawtooth "$f" $e 0.35; b+=("$tmp/b$bar$i.wav")
    f=$(freq "${riff[$i]}"); note "$tmp/r$bar$i.wav" square "$f" $e 0.18; r+=("$tmp/r$bar$i.wav")
  done
done
sox -R "${b[@]}" "$tmp/bass.wav"
sox -R "${r[@]}" "$tmp/riff.wav"
# A kick on every beat.
for i in $(seq 0 15); do sox -R -n "${fmt[@]}" "$tmp/k$i.wav" synth 0.4 sine 90:40 fade 0 0.4 0.3 vol 0.5; done
sox -R $(for i in $(seq 0 15); do echo "$tmp/k$i.wav"; done) "$tmp/kick.wav"
sox -R -m "$tmp/bass.wav" "$tmp/riff.wav" "$tmp/kick.wav" "${fmt[@]}" "$out/boss_music.wav" norm -3
# The horn of a raging boss, a low swell.
sox -R -n "${fmt[@]}" "$out/boss_horn.wav" synth 1.6 sawtooth 110 sawtooth 111.5 fade 0.3 1.6 0.6 lowpass 900 norm -4
# A roar for a boss that spins or dashes.
sox -R -n "${fmt[@]}" "$out/boss_roar.wav" synth 1.2 brownnoise synth 1.2 sine amod 18 fade 0.05 1.2 0.5 lowpass 1200 norm -5
# A whoosh for appearing and vanishing.
sox -R -n "${fmt[@]}" "$out/boss_whoosh.wav" synth 0.7 pinknoise fade 0.2 0.7 0.4 highpass 600 norm -8
