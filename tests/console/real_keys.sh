#!/usr/bin/env bash
# Real key events through a real X server with a window manager: Space at
# start lights a picture and asks nothing (it must not press "new show"), and
# digits typed into a number box stay in the box (no blackout).
set -euo pipefail
program="$1"
work="$(mktemp -d)"
xpid="" wmpid="" cpid=""
# The console writes its files as it ends: it is waited for before its folder goes.
finish() {
  if [ -n "$cpid" ]; then kill "$cpid" 2>/dev/null || true; wait "$cpid" 2>/dev/null || true; fi
  kill "$wmpid" "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

. "$(dirname "$0")/../start_xvfb.sh" 141 190 1280x800x24
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
wmpid=$!
sleep 0.5

# A show whose channel 1 stands at 200 and whose picture "==" (the Space
# key's) lights channel 2 at 77; a settings file that reopens it.
mkdir -p "$work/SHOW"
head -c 16384 /dev/zero > "$work/SHOW/orvaEdit.col"
show="$work/SHOW/Keys.orv"
head -c 81920 /dev/zero > "$show"
poke() { printf "$(printf '\\%03o' "$2")" | dd of="$show" bs=1 seek="$1" conv=notrunc status=none; }
poke $((16384 + 1)) 200             # scene 0, channel 1
poke $((256 + 1)) 255               # channel 1 reaches its level in one tick
poke $((4608 + 512 * 8 + 2)) 1      # picture 8 ("=="): channel 2 flagged
poke $((4608 + 512 * 8 + 256 + 2)) 77
printf '[Konveir]\n[LastFile]\nPath=%s\n' "$show" > "$work/SHOW/Orvy.ini"

export ORVANTIS_HOME="$work" ORVANTIS_DMX_CAPTURE="$work/capture.dmx" ORVANTIS_REALTIME=none
unset QT_QPA_PLATFORM
"$program" >/dev/null 2>&1 &
cpid=$!
window=$(xdotool search --sync --onlyvisible --pid "$cpid" --name 'Keys' | head -n1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 1

# The last packet's slots 1 and 2 ("FF F0", start code, then the slots; a
# level of 255 would be escaped, none here is).
slots() {
  od -An -v -tu1 "$work/capture.dmx" | tr -s ' \n' '\n' | sed '/^$/d' | awk '
    prev == 255 && $1 == 240 { n = 0; inpkt = 1; prev = $1; next }
    inpkt { n++; if (n == 2) s1 = $1; if (n == 3) { s2 = $1; inpkt = 0 } }
    { prev = $1 }
    END { print s1, s2 }'
}
windows() { xdotool search --onlyvisible --pid "$cpid" 2>/dev/null | wc -l; }

before=$(windows)
xdotool keydown --window "$window" space
sleep 0.4
read -r one two < <(slots)
xdotool keyup --window "$window" space
[ "$two" = 77 ] || { echo "Space held at start did not light picture \"==\" (channel 2 = $two)"; exit 1; }
xdotool key --window "$window" space space
sleep 0.5
[ "$(windows)" = "$before" ] || { echo "Space at start opened a window (the \"new show\" question?)"; exit 1; }
read -r one two < <(slots)
[ "$one" = 200 ] || { echo "the show on stage changed after Space (channel 1 = $one)"; exit 1; }

# Tab brings the focus to the first field that takes numbers or text; the
# digits typed there are its own.
xdotool key --window "$window" Tab
sleep 0.2
xdotool type --window "$window" --delay 50 "10"
sleep 0.5
read -r one two < <(slots)
[ "$one" = 200 ] || { echo "typing \"10\" into a field switched the output (channel 1 = $one)"; exit 1; }
kill -0 "$cpid" || { echo "the console ended"; exit 1; }
echo "real keys: Space at start lit its picture and asked nothing; digits in a field stayed there"
