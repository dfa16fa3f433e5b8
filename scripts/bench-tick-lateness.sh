#!/usr/bin/env bash
# Tick lateness under load: both cores kept busy by two spinning processes
# while the timing program runs 1200 ticks (60 s) per mode.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bench/tick_lateness"
ticks="${1:-1200}"
spin() { while :; do :; done; }
spin & s1=$!
spin & s2=$!
trap 'kill $s1 $s2 2>/dev/null || true' EXIT
echo "machine: $(nproc) cores, $(uname -r); load: 2 spinning shells"
"$bin" "$ticks"
"$bin" "$ticks" --no-rt
"$bin" "$ticks" --plain
