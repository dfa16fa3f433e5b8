#!/usr/bin/env bash
# The folders under the main window stay under it: the feature folders and
# the shared controls include nothing from console/ (only app/ knows every
# folder), and the shared controls include no feature folder, so any window
# or surface can take them. Argument: the project folder.
set -uo pipefail
root="$1"
cd "$root" || exit 1
failed=0
check() {
  local pattern="$1" why="$2"
  shift 2
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)/" --include='*.h' --include='*.cpp' "$@")
  if [ -n "$hits" ]; then
    printf '%s\n' "$hits"
    echo "  ^ $why"
    failed=1
  fi
}
check console "a folder below the main window includes console/" \
  controls show output core effects editors view3d setup surfaces
check "console|effects|editors|view3d|core|setup" "the shared controls include a window folder" controls
[ "$failed" = 0 ] && echo "no folder below the main window includes console/, and controls/ includes no window folder"
exit "$failed"
