#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the full
# build under CTest, the core tests again under ThreadSanitizer, then the
# loaders' fuzz targets for a bounded time each.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

# Tests never touch the operator's own working folder.
export ORVANTIS_HOME="$(mktemp -d)"
trap 'rm -rf "$ORVANTIS_HOME"' EXIT

echo "== the Debian package =="
# Built as an operator gets it, checked by lintian, and its dependencies
# resolved by apt as "apt install ./orvantis_….deb" would.
rm -f "$root"/build/orvantis_*.deb
(cd "$root/build" && cpack -G DEB >/dev/null)
deb="$(ls "$root"/build/orvantis_*.deb)"
echo "$deb"
lintian --fail-on error "$deb"
apt-get install --simulate -qq "$deb" >/dev/null

echo "== tests =="
# Tests leave nothing behind: they run with a temporary folder of their own,
# which must be empty afterwards (but for the runtime folder Qt makes).
scratch="$(mktemp -d)"
TMPDIR="$scratch" ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
left="$(find "$scratch" -mindepth 1 -maxdepth 1 ! -name 'runtime-*')"
if [ -n "$left" ]; then
  echo "the tests left these behind:"
  printf '%s\n' "$left"
  exit 1
fi
rm -rf "$scratch"

echo "== core tests under ThreadSanitizer =="
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DORVANTIS_CORE_ONLY=ON -DORVANTIS_TSAN=ON >/dev/null
cmake --build "$root/build-tsan" -j "$(nproc)"
# TSan needs a non-randomised-enough address space on some kernels.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  setarch "$(uname -m)" -R ctest --test-dir "$root/build-tsan" --output-on-failure -j "$(nproc)"

echo "== the loaders' fuzz targets =="
bash "$root/scripts/fuzz.sh"
