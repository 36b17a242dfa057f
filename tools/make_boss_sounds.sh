#!/usr/bin/env bash
# Makes the bosses' music and sounds with sox into content/hd/sounds (44.1 kHz, 16-bit mono).
# The fights play the shared boss piece, sounds/boss.wav (tools/make_sounds.sh).
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")/.." && pwd)/content/hd/sounds}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 44100 -b 16 -c 1)
note() {  # file wave freq length volume
  sox -R -n "${fmt[@]}" "$1" synth "$4" "$2" "$3" fade 0.005 "$4" 0.03 vol "$5"
}
freq() { python3 -c "import sys;n=sys.argv[1];names={'C':0,'C#':1,'D':2,'D#':3,'E':4,'F':5,'F#':6,'G':7,'G#':8,'A':9,'A#':10,'B':11};o=int(n[-1]);k=names[n[:-1]];print(round(440*2**((o-4)+(k-9)/12),2))" "$1"; }
# The horn of a raging boss, a low swell.
sox -R -n "${fmt[@]}" "$out/boss_horn.wav" synth 1.6 sawtooth 110 sawtooth 111.5 fade 0.3 1.6 0.6 lowpass 900 norm -4
# A roar for a boss that spins or dashes.
sox -R -n "${fmt[@]}" "$out/boss_roar.wav" synth 1.2 brownnoise synth 1.2 sine amod 18 fade 0.05 1.2 0.5 lowpass 1200 norm -5
# A whoosh for appearing and vanishing.
sox -R -n "${fmt[@]}" "$out/boss_whoosh.wav" synth 0.7 pinknoise fade 0.2 0.7 0.4 highpass 600 norm -8
