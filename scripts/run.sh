#!/usr/bin/env bash
# Installs what the console needs, builds it and starts it. Without an
# interface it runs in DEMO mode. With no display it starts its own Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
# Only what the window needs: the tests and benchmarks are built by scripts/test.sh.
bash "$root/scripts/build.sh" Orvantis5_3
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
No display was found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the
console's window cannot be shown here. To see it, run this command in a
desktop session, or log in with "ssh -X" (X11 forwarding) and run it there.
To play a show with no window at all, use:
  build/app/Orvantis5_3 --play ~/Kelmar/SHOW/Demo.orv
Starting the console now inside a private virtual display (Xvfb) that nobody
can see: it drives the DMX interface (or runs in DEMO mode without one) and
keeps its safety copy; stop it with Ctrl+C.
MSG
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/app/Orvantis5_3" "$@"
fi
exec "$root/build/app/Orvantis5_3" "$@"
