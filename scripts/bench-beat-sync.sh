#!/usr/bin/env bash
# The beat's landing on the wire when following Ableton Link: the console
# and the bench's Link peer in a private network namespace, 120 beats at
# 128 BPM, with the machine idle and with two spinning threads.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/beat_sync"
console="$root/build/app/Orvantis5_3"
beats="${1:-120}"
echo "machine: $(nproc) cores, $(uname -r)"
bash "$root/scripts/in-private-network.sh" "$bench" "$console" "$beats"
bash "$root/scripts/in-private-network.sh" "$bench" "$console" "$beats" --busy 2
