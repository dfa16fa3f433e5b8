#!/usr/bin/env bash
# A press that waits for the beat, to the frame that carries it, when
# following Ableton Link: the console and the bench's Link peer and OSC
# sender in a private network namespace, 200 presses at 128 BPM, with the
# machine idle and with two spinning threads.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/quantize_sync"
console="$root/build/app/Orvantis5_3"
presses="${1:-200}"
echo "machine: $(nproc) cores, $(uname -r)"
bash "$root/scripts/in-private-network.sh" "$bench" "$console" "$presses"
bash "$root/scripts/in-private-network.sh" "$bench" "$console" "$presses" --busy 2
