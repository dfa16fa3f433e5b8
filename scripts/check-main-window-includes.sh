#!/usr/bin/env bash
# Panels and windows take what they use, never the main window: only the
# program start and the main window's own sources may include its header.
# Argument: the project folder.
set -uo pipefail
root="$1"
allowed=" app/main.cpp console/Base.cpp console/HelperWindows.cpp "
failed=0
cd "$root" || exit 1
for f in $(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"console/Base\.h"' app console core effects editors view3d show output setup); do
  case "$allowed" in
    *" $f "*) ;;
    *) echo "$f includes the main window's header: give it what it uses instead"; failed=1 ;;
  esac
done
[ "$failed" = 0 ] && echo "only the program start and the main window include console/Base.h"
exit "$failed"
