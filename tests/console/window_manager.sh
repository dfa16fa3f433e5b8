#!/usr/bin/env bash
# The console under a real X server and window manager (openbox) at a
# laptop's 1366×768: the window test (fit, sizes, the pictures editor closed
# by the manager), then the program itself: secondary windows opened by
# their keys and closed by the window manager in several orders, reopened,
# and the program ends with status 0 within a few seconds of the main
# window's close (the save dialog cancelled), whatever was left open.
# usage: window_manager.sh <console program> <window test program>
set -euo pipefail
program="$1" windowtest="$2"
. "$(dirname "$0")/../start_desktop.sh" 200 249 1366x768x24
unset QT_QPA_PLATFORM
QT_QPA_PLATFORM=xcb "$windowtest"

mkdir -p "$work/SHOW"
head -c 16384 /dev/zero > "$work/SHOW/orvaEdit.col"
export ORVANTIS_HOME="$work" ORVANTIS_DMX_CAPTURE="$work/capture.dmx" ORVANTIS_REALTIME=none

shown() { wmctrl -l | grep -c -- "$1" || true; }
wait_shown() {  # <title part> <count>
  for _ in $(seq 1 100); do [ "$(shown "$1")" = "$2" ] && return 0; sleep 0.1; done
  echo "the window '$1' is shown $(shown "$1") times, not $2"; wmctrl -l; return 1
}
key() { xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true; xdotool key --clearmodifiers "$@"; }

# One run: the steps given, then the main window closed by $1 ("keys": Ctrl+Q,
# "manager": the window manager's close), the save dialog cancelled with Esc.
run() {
  local how="$1"; shift
  "$program" >"$work/log" 2>&1 &
  cpid=$!
  main=$(xdotool search --sync --onlyvisible --pid "$cpid" --name 'Orvantis|DEMO' | head -n1)
  for step in "$@"; do
    case "$step" in
      help) key F1; wait_shown "Справка" 1 ;;
      scan) key ctrl+a; wait_shown "Ручное управление" 1 ;;
      close-help) wmctrl -c "Справка"; wait_shown "Справка" 0 ;;
      close-scan) wmctrl -c "Ручное управление"; wait_shown "Ручное управление" 0 ;;
    esac
  done
  if [ "$how" = keys ]; then key ctrl+q; else wmctrl -i -c "$(printf '0x%08x' "$main")"; fi
  wait_shown "Сохранить" 1
  xdotool key Escape
  local status=0 i
  for i in $(seq 1 50); do kill -0 "$cpid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$cpid" 2>/dev/null; then
    echo "still running 5 s after its window closed ($how; $*): $(ls /proc/$cpid/task | wc -l) threads"
    return 1
  fi
  wait "$cpid" || status=$?
  cpid=""
  [ "$status" = 0 ] || { echo "ended with status $status ($how; $*)"; cat "$work/log"; return 1; }
  echo "ended with status 0: $how after $*"
}

run keys help close-help help close-help scan close-scan
run keys scan help close-scan close-help scan close-scan help
run manager help close-help scan help close-help close-scan
run keys help scan        # secondary windows still open: the program still ends
echo "window manager checked"
