#!/usr/bin/env bash
# Installs what the console needs, builds it and starts it. Without an
# interface it runs in DEMO mode. With no display it starts its own Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/app/Orvantis5_3" "$@"
fi
exec "$root/build/app/Orvantis5_3" "$@"
