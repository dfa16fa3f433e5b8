#!/usr/bin/env bash
# The Qt-free libraries stay free of Qt and of the window: none of their
# sources, nor the header beside each, includes a Qt header or anything from
# console/. Arguments: one "<folder>|<source> <source>..." per library.
set -uo pipefail
failed=0
for lib in "$@"; do
  dir="${lib%%|*}"
  for src in ${lib#*|}; do
    case "$src" in /*) file="$src" ;; *) file="$dir/$src" ;; esac
    for f in "$file" "${file%.cpp}.h"; do
      [ -f "$f" ] || continue
      if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q|qt|console/)' "$f"; then
        echo "  ^ in $f: a Qt-free library includes Qt or the window"
        failed=1
      fi
    done
  done
done
[ "$failed" = 0 ] && echo "Qt-free libraries include neither Qt nor console/"
exit "$failed"
