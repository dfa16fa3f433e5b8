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

# The last packet's slots 1 and 2 ("FF F0", start code, then the slots; a
# level of 255 would be escaped, none here is).
slots() {
  tail -c 4096 "$work/capture.dmx" | od -An -v -tu1 | tr -s ' \n' '\n' | sed '/^$/d' | awk '
    prev == 255 && $1 == 240 { n = 0; inpkt = 1; prev = $1; next }
    inpkt { n++; if (n == 2) s1 = $1; if (n == 3) { s2 = $1; inpkt = 0 } }
    { prev = $1 }
    END { print s1, s2 }'
}
windows() { xdotool search --onlyvisible --pid "$cpid" 2>/dev/null | wc -l; }
# Waits on what a step needs, however busy the machine: until the test
# (on $one and $two, the last packet's slots 1 and 2) holds, for at most 20 s.
wait_until() {
  local deadline=$((SECONDS + 20))
  while :; do
    read -r one two < <(slots 2>/dev/null || echo "- -")
    if eval "$1"; then return 0; fi
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
wait_until '[ "$one" = 200 ]' || { echo "the show never reached the output"; exit 1; }

before=$(windows)
for press in 1 2 3; do
  xdotool keydown --window "$window" space
  wait_until '[ "$two" = 77 ]' || { echo "Space held (press $press) did not light picture \"==\""; exit 1; }
  xdotool keyup --window "$window" space
  # Let go, the picture fades out.
  wait_until '[ "$two" != 77 ]' || { echo "picture \"==\" stayed on after Space went up (press $press)"; exit 1; }
done
sleep 0.5  # a question window would have come by now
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
