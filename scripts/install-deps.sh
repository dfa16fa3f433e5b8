#!/usr/bin/env bash
# Installs the Debian packages Orvantis needs to build, run and test.
# Idempotent and non-interactive; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-translations-l10n
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libxcb1-dev libsystemd-dev
  libftdi1-dev
  libola-dev ola qlcplus-data
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core dbus-daemon
  xdotool openbox wmctrl x11-xserver-utils procps
  desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  liblo-dev librtmidi-dev libjack-jackd2-dev jackd2
  ableton-link-dev ableton-link-utils libaubio-dev sox iproute2
  chromium chromium-driver python3-selenium
  dpkg-dev lintian file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # No service a package brings is started while it installs (OLA's olad
  # would otherwise come up at once).
  policy=/usr/sbin/policy-rc.d
  own_policy=""
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
    own_policy=1
  fi
  trap '[ -n "$own_policy" ] && $SUDO rm -f "$policy"' EXIT
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# OLA's package enables its daemon at boot: a web interface on every network
# interface and a USB plugin that may claim an FTDI interface. The console
# needs only OLA's client library, and the tests start an olad of their own:
# the system's olad stays disabled and stopped.
if [ -e /etc/init.d/olad ]; then
  $SUDO update-rc.d olad disable >/dev/null 2>&1 || true
  if [ -d /run/systemd/system ]; then $SUDO systemctl disable --now olad >/dev/null 2>&1 || true; fi
  if pgrep -u olad -x olad >/dev/null 2>&1; then $SUDO /etc/init.d/olad stop >/dev/null 2>&1 || true; fi
fi
