#!/usr/bin/env bash
# Fails when one of the given binaries (executables, shared or static libraries, objects)
# holds a fused multiply-add instruction: such a build rounds differently from x86-64 and
# its simulation diverges. Knows the x86-64 (FMA3/FMA4), AArch64 and ARMv7 (VFPv4/NEON) forms.
# Usage: check-no-fma.sh OBJDUMP FILE...
set -euo pipefail
objdump=$1; shift
pattern=':[[:space:]]+(v?fn?m(add|sub)[a-z0-9.]*|fml[as][a-z0-9]*|vfn?m[as]\.[a-z0-9.]+|vfm(addsub|subadd)[a-z0-9]*)([[:space:]]|$)'
found=0
for f in "$@"; do
  [ -e "$f" ] || { echo "check-no-fma: $f does not exist" >&2; exit 2; }
  n=$("$objdump" -d --no-show-raw-insn "$f" 2>/dev/null | grep -cE "$pattern" || true)
  if [ "$n" -gt 0 ]; then
    echo "$f: $n fused multiply-add instructions, for example:"
    "$objdump" -d --no-show-raw-insn "$f" | grep -E "$pattern" | head -n 3
    found=1
  else
    echo "$f: none"
  fi
done
exit $found
