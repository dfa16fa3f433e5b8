#!/usr/bin/env bash
# Instructions the window thread spends on 100 beats of a playing show on the
# fader page, counted by callgrind (repeatable on a busy machine): the beat,
# the lamp and the level refresh in one repaint a beat, then with the refresh
# and the lamp's end in a repaint of their own between the beats.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
echo "machine: $(nproc) cores, $(uname -r); valgrind $(valgrind --version)"
for mode in shared separate; do
  flag=""; [ "$mode" = separate ] && flag="--separate"
  ORVANTIS_HOME="$out/home" xvfb-run -a -s "-screen 0 1280x1024x24" \
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*countedTicks*' \
      --callgrind-out-file="$out/$mode.out" "$root/build/bench/display_instructions" $flag >/dev/null 2>"$out/$mode.log"
  total=$(callgrind_annotate "$out/$mode.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  echo "$mode: $total instructions for 100 beats, $((total / 100)) a beat"
done
