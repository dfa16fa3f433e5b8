#!/usr/bin/env bash
# What the project's installation leaves behind starts no network daemon:
# the system's olad is neither enabled at boot nor running.
set -uo pipefail
failed=0
for link in /etc/rc[2-5].d/S*olad; do
  [ -e "$link" ] || continue
  echo "olad starts at boot: $link"
  failed=1
done
if [ -d /run/systemd/system ] && systemctl is-enabled olad 2>/dev/null | grep -qx enabled; then
  echo "olad is enabled in systemd"
  failed=1
fi
if id olad >/dev/null 2>&1 && pgrep -u olad -x olad >/dev/null; then
  echo "the system's olad is running"
  failed=1
fi
[ "$failed" = 0 ] && echo "no olad enabled or running"
exit "$failed"
