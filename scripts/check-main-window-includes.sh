#!/usr/bin/env bash
# Panels and windows take what they use, never the main window: only the
# program start, the main window's own sources and the panels not yet narrowed may include its
# header. The list below may only shrink. Argument: the project folder.
set -uo pipefail
root="$1"
allowed=" app/main.cpp console/Base.cpp console/BaseConveyor.cpp console/BaseFiles.cpp console/FaderPage.cpp console/SceneCommands.cpp console/ScenePlayGroup.cpp "
failed=0
cd "$root" || exit 1
for f in $(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"console/Base\.h"' app console core effects editors view3d show output setup); do
  case "$allowed" in
    *" $f "*) ;;
    *) echo "$f includes the main window's header: give it what it uses instead"; failed=1 ;;
  esac
done
[ "$failed" = 0 ] && echo "only the main window and the listed panels include console/Base.h"
exit "$failed"
