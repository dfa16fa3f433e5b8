#!/usr/bin/env bash
# The X server goes away under a running console: the console still writes
# the safety copy with the show it held before it ends.
set -euo pipefail
program="$1"
work="$(mktemp -d)"
xpid="" cpid=""
trap 'kill "$xpid" "$cpid" 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/../start_xvfb.sh" 91 140 1024x768x24

mkdir -p "$work/SHOW"
head -c 16384 /dev/zero > "$work/SHOW/orvaEdit.col"
{ head -c 16384 /dev/zero; head -c 65536 /dev/urandom; } > "$work/show.orv"
export DISPLAY="$display" ORVANTIS_HOME="$work" ORVANTIS_DMX_CAPTURE="$work/capture.dmx"
unset QT_QPA_PLATFORM
"$program" "$work/show.orv" >/dev/null 2>&1 &
cpid=$!
for _ in $(seq 1 200); do [ -s "$work/capture.dmx" ] && break; sleep 0.05; done
[ -s "$work/capture.dmx" ] || { echo "the console sent nothing"; exit 1; }
sleep 1  # the show given opens once the window stands

kill -TERM "$xpid"
wait "$xpid" 2>/dev/null || true
xpid=""
for _ in $(seq 1 100); do kill -0 "$cpid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$cpid" 2>/dev/null; then echo "the console outlived its display"; exit 1; fi
cpid=""
[ -f "$work/SHOW/ShouTemp.orv" ] || { echo "no safety copy after the display went"; exit 1; }
cmp -s -i 16384 "$work/show.orv" "$work/SHOW/ShouTemp.orv" || { echo "the safety copy lacks the show's scenes"; exit 1; }
echo "safety copy written when the display went"
