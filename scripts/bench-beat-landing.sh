#!/usr/bin/env bash
# Beat-to-scene-change delay at tempo 10 with both cores kept busy by two
# spinning processes: beat_landing [seconds].
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
spin() { while :; do :; done; }
spin & s1=$!
spin & s2=$!
trap 'kill $s1 $s2 2>/dev/null || true' EXIT
echo "machine: $(nproc) cores, $(uname -r); load: 2 spinning shells; ${seconds} s"
ORVANTIS_DMX_CAPTURE=/dev/null "$root/build/bench/beat_landing" "$seconds"
ORVANTIS_DMX_CAPTURE=/dev/null "$root/build/bench/beat_landing" "$seconds" --no-rt
