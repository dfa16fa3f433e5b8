#!/usr/bin/env bash
# Console measurements under Xvfb: CPU idle and playing, and the time from
# program start to the window and to the first packet on the virtual interface.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
echo "machine: $(nproc) cores, $(uname -r)"
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/bench/console_cpu" "$seconds" 2>/dev/null

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/SHOW"
head -c 16384 /dev/zero > "$home/SHOW/orvaEdit.col"
for run in 1 2 3; do
  rm -f "$home/cap.dmx" "$home/SHOW/Orvy.ini"
  ORVANTIS_HOME="$home" ORVANTIS_DMX_CAPTURE="$home/cap.dmx" xvfb-run -a bash -c '
    start=$(date +%s%N)
    "$0" 2>/dev/null & pid=$!
    while [ ! -s "$1" ]; do sleep 0.005; done
    first=$(date +%s%N)
    kill -TERM $pid; wait $pid
    echo "start_to_first_packet_ms=$(( (first - start) / 1000000 ))"
  ' "$root/build/app/Orvantis5_3" "$home/cap.dmx"
done
