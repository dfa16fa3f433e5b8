#!/usr/bin/env bash
# Builds the loaders' fuzz targets with clang and runs each for a bounded
# time from its seeds (FUZZ_SECONDS, 30 by default). A crash fails the run
# and leaves its input in build-fuzz/crashes/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-30}"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DORVANTIS_CORE_ONLY=ON -DORVANTIS_FUZZ=ON -DORVANTIS_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j "$(nproc)"
mkdir -p "$root/build-fuzz/crashes"
passed=0 failed=0
for target in show_file settings colour_patch remote_message osc_packet remote_gate; do
  corpus="$(mktemp -d)"
  cp "$root/tests/fuzz/seeds/$target/"* "$corpus/"
  echo "== fuzz_$target for ${seconds} s =="
  if "$root/build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=20000 -rss_limit_mb=2048 \
       -artifact_prefix="$root/build-fuzz/crashes/$target-" -print_final_stats=1 "$corpus" 2>"$corpus.log"; then
    grep -E '^Done' "$corpus.log" || true
    passed=$((passed + 1))
  else
    tail -n 40 "$corpus.log"
    echo "fuzz_$target found a crash: its input is in build-fuzz/crashes/"
    failed=$((failed + 1))
  fi
  rm -rf "$corpus" "$corpus.log"
done
echo "fuzz targets: $passed passed, $failed failed"
[ "$failed" = 0 ]
