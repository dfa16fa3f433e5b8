#!/usr/bin/env bash
# No circle of includes among a folder's sources: a source and its header
# count as one unit, and unit A depends on unit B when either file of A
# includes B's header. A circle means two panels that cannot be built or
# tested apart. Arguments: the project folder, then the folders to check.
set -uo pipefail
root="$1"
shift
cd "$root" || exit 1
failed=0
for folder in "$@"; do
  edges=$(for f in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$f" ] || continue
    unit="${f%.*}"
    echo "$unit $unit"
    sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)\.h".*/\1/p' "$f" |
      while read -r included; do
        [ "${included%/*}" = "$folder" ] && [ "$included" != "$unit" ] && echo "$unit $included"
      done
  done)
  if ! loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loops" ]; then
    echo "$folder: includes go round in a circle:"
    printf '%s\n' "$loops" | sed -n 's/^tsort: /  /p'
    failed=1
  else
    echo "$folder: no circle of includes"
  fi
done
exit "$failed"
