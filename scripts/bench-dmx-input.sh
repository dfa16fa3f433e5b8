#!/usr/bin/env bash
# A change of DMX input (an OLA client of the bench's own, through an olad
# of its own on a free loopback port) to the frame that carries it, the
# console merging HTP: 200 changes at phases spread over the tick.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "machine: $(nproc) cores, $(uname -r)"
"$root/build/bench/dmx_input" "$root/build/app/Orvantis5_3" "${1:-200}"
