#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the full
# build under CTest, the core tests again under ThreadSanitizer, then the
# loaders' fuzz targets for a bounded time each. Every part runs whatever
# the others gave; the last line sums the whole run up, and the exit status
# is 0 only when nothing failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

# Tests never touch the operator's own working folder.
export ORVANTIS_HOME="$(mktemp -d)"
trap 'rm -rf "$ORVANTIS_HOME"' EXIT

passed=0 failed=0 failures=()
# Adds a part's counts: "ctest" parts by their own summary, others as one.
count_ctest() {  # <log> <name>
  local line p f total
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n1 || true)"
  if [ -z "$line" ]; then failed=$((failed + 1)); failures+=("$2 (no result)"); return; fi
  f="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
  total="$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")"
  p=$((total - f))
  passed=$((passed + p)); failed=$((failed + f))
  [ "$f" = 0 ] || failures+=("$2: $f")
}
one() {  # <name> <status>
  if [ "$2" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); failures+=("$1"); fi
}

echo "== the Debian package =="
# Built as an operator gets it, checked by lintian, and its dependencies
# resolved by apt as "apt install ./orvantis_….deb" would.
status=0
(
  set -e
  rm -f "$root"/build/orvantis_*.deb
  (cd "$root/build" && cpack -G DEB >/dev/null)
  deb="$(ls "$root"/build/orvantis_*.deb)"
  echo "$deb"
  lintian --fail-on error "$deb"
  apt-get install --simulate -qq "$deb" >/dev/null
) || status=$?
one "the Debian package" "$status"

echo "== tests =="
# Tests leave nothing behind: they run with a temporary folder of their own,
# which must be empty afterwards (but for the runtime folder Qt makes).
scratch="$(mktemp -d)"
log="$(mktemp)"
TMPDIR="$scratch" ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || true
count_ctest "$log" "tests"
left="$(find "$scratch" -mindepth 1 -maxdepth 1 ! -name 'runtime-*')"
if [ -n "$left" ]; then
  echo "the tests left these behind:"
  printf '%s\n' "$left"
  one "nothing left behind" 1
else
  one "nothing left behind" 0
fi
rm -rf "$scratch"

echo "== core tests under ThreadSanitizer =="
status=0
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DORVANTIS_CORE_ONLY=ON -DORVANTIS_TSAN=ON >/dev/null && cmake --build "$root/build-tsan" -j "$(nproc)" || status=$?
if [ "$status" = 0 ]; then
  # TSan needs a non-randomised-enough address space on some kernels.
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    setarch "$(uname -m)" -R ctest --test-dir "$root/build-tsan" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || true
  count_ctest "$log" "ThreadSanitizer tests"
else
  one "the ThreadSanitizer build" "$status"
fi

echo "== the loaders' fuzz targets =="
bash "$root/scripts/fuzz.sh" 2>&1 | tee "$log" || true
line="$(grep -E '^fuzz targets: [0-9]+ passed, [0-9]+ failed$' "$log" | tail -n1 || true)"
if [ -n "$line" ]; then
  p="$(sed -E 's/.*: ([0-9]+) passed.*/\1/' <<<"$line")"
  f="$(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$line")"
  passed=$((passed + p)); failed=$((failed + f))
  [ "$f" = 0 ] || failures+=("fuzz targets: $f")
else
  one "the fuzz build" 1
fi
rm -f "$log"

if [ ${#failures[@]} -gt 0 ]; then
  echo "failed: ${failures[*]}"
fi
echo "summary: $passed passed, $failed failed"
[ "$failed" = 0 ]
