#!/usr/bin/env bash
# Real key events through a real X server with a window manager: Space at
# start lights a picture and asks nothing (it must not press "new show"),
# keys tapped one after another leave their pictures dark, a key held with
# the server's auto-repeat under load keeps its picture lit in every frame,
# and digits typed into a number box stay in the box (no blackout).
set -euo pipefail
program="$1"
. "$(dirname "$0")/../start_desktop.sh" 141 190 1280x800x24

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
poke $((4608 + 3)) 1                # picture 1 (key "1"): channel 3 at 91
poke $((4608 + 256 + 3)) 91
poke $((4608 + 512 + 4)) 1          # picture 2 (key "2"): channel 4 at 55
poke $((4608 + 512 + 256 + 4)) 55
poke $((256 + 3)) 255
poke $((256 + 4)) 255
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

# The levels of channel <n> in every captured frame from byte <from> on.
levels() {
  python3 - "$work/capture.dmx" "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[3]):]
channel, out, at = int(sys.argv[2]), [], 0
while True:
    start = data.find(b"\xff\xf0", at)
    end = data.find(b"\xff\xf1\xff\xff", start + 2) if start >= 0 else -1
    if start < 0 or end < 0:
        break
    frame = data[start + 2:end].replace(b"\xff\xf7", b"\xff")
    out.append(str(frame[channel]) if len(frame) > channel else "-")
    at = end + 4
print(" ".join(out))
PY
}
size() { stat -c %s "$work/capture.dmx"; }
channel() { levels "$1" $(( $(size) > 8192 ? $(size) - 8192 : 0 )) | awk '{ print $NF }'; }
wait_channel() {  # <channel> <level>
  local deadline=$((SECONDS + 20))
  until [ "$(channel "$1")" = "$2" ]; do [ $SECONDS -lt $deadline ] || return 1; sleep 0.05; done
}

# "1" and "2" tapped one after the other, again and again: both pictures dark after.
for _ in 1 2 3 4 5; do xdotool key --window "$window" 1 2; done
sleep 0.5
wait_channel 3 0 && wait_channel 4 0 || { echo "a picture stayed lit after its key went up (channel 3 = $(channel 3), 4 = $(channel 4))"; exit 1; }

# "1" held 1.5 s with the server's auto-repeat, two spinning threads a core:
# the picture is lit in every frame while held, and dark for good after.
xset r on
spinners=()
for _ in $(seq 1 $(( $(nproc) * 2 ))); do sh -c 'while :; do :; done' & spinners+=($!); done
xdotool keydown --window "$window" 1
wait_channel 3 91 || { kill "${spinners[@]}"; echo "holding \"1\" did not light its picture"; exit 1; }
lit=$(size)
sleep 1.5
held=$(size)
xdotool keyup --window "$window" 1
wait_channel 3 0 || { kill "${spinners[@]}"; echo "picture 1 stayed lit after \"1\" went up"; exit 1; }
sleep 0.5
kill "${spinners[@]}"
frames_held=$(python3 -c "import sys; print(open(sys.argv[1],'rb').read()[$lit:$held].count(b'\xff\xf1\xff\xff'))" "$work/capture.dmx")
dark_while_held=$(levels 3 "$lit" | tr ' ' '\n' | head -n "$frames_held" | grep -vc '^91$' || true)
[ "$dark_while_held" = 0 ] || { echo "picture 1 went dark in $dark_while_held of $frames_held frames while \"1\" was held"; exit 1; }
[ "$frames_held" -ge 20 ] || { echo "only $frames_held frames in 1.5 s held"; exit 1; }
after=$(levels 3 "$lit" | tr ' ' '\n' | sed -n '/^0$/,$p' | grep -vc '^0$' || true)
[ "$after" = 0 ] || { echo "picture 1 came back in $after frames after \"1\" went up"; exit 1; }

# Tab brings the focus to the first field that takes numbers or text; the
# digits typed there are its own.
xdotool key --window "$window" Tab
sleep 0.2
xdotool type --window "$window" --delay 50 "10"
sleep 0.5
read -r one two < <(slots)
[ "$one" = 200 ] || { echo "typing \"10\" into a field switched the output (channel 1 = $one)"; exit 1; }
kill -0 "$cpid" || { echo "the console ended"; exit 1; }
echo "real keys: Space at start lit its picture and asked nothing; keys tapped in turn left their pictures dark; a key held under load kept its picture lit in all $frames_held frames; digits in a field stayed there"
