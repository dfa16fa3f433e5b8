#!/usr/bin/env bash
# Lays out an installation folder with "cmake --install", installs from it
# with the unattended installer into a temporary home, and starts the
# installed console from ~/Kelmar/Orvantis/ with a show file as its argument.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/media" >/dev/null
for f in SetupOrva Orvantis/Orvantis5_3 Orvantis/Helporva.html Orvantis/orva.svg; do
  [ -e "$work/media/$f" ] || { echo "installation folder lacks $f"; exit 1; }
done
[ -d "$work/media/SHOW" ] || { echo "installation folder lacks SHOW/"; exit 1; }

export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
unset ORVANTIS_HOME XDG_CURRENT_DESKTOP
mkdir -p "$HOME"
(cd "$work/media" && ./SetupOrva --unattended)
kelmar="$HOME/Kelmar"
[ -x "$kelmar/Orvantis/Orvantis5_3" ] || { echo "console not installed"; exit 1; }
[ "$(stat -c %s "$kelmar/SHOW/Demo.orv")" = 81920 ] || { echo "the demonstration show was not installed"; exit 1; }
grep -q "^Exec=$kelmar/Orvantis/Orvantis5_3 %f$" "$XDG_DATA_HOME/applications/orvantis-orva-v5-3.desktop"

# The installed console runs, opens the show it is given and drives the virtual interface.
head -c 16384 /dev/zero > "$kelmar/SHOW/orvaEdit.col"
head -c 81920 /dev/zero > "$kelmar/SHOW/first.orv"
export ORVANTIS_DMX_CAPTURE="$work/capture.dmx" QT_QPA_PLATFORM=offscreen
(cd "$kelmar/Orvantis" && exec ./Orvantis5_3 "$kelmar/SHOW/first.orv") 2>/dev/null &
pid=$!
for _ in $(seq 1 300); do [ -s "$ORVANTIS_DMX_CAPTURE" ] && break; sleep 0.05; done
[ -s "$ORVANTIS_DMX_CAPTURE" ] || { echo "installed console sent nothing"; exit 1; }
kill -TERM "$pid"
wait "$pid"
pid=""
grep -q "Path=$kelmar/SHOW/first.orv" "$kelmar/SHOW/Orvy.ini" || { echo "the show given was not opened"; cat "$kelmar/SHOW/Orvy.ini"; exit 1; }
echo "installed and ran from $kelmar/Orvantis"
