#!/usr/bin/env bash
# The Link test in a private network namespace of its own: Link talks
# multicast, and a test must never reach another address. A machine that
# gives no namespace skips it (CTest's code 77), saying why.
set -euo pipefail
if ! unshare -n true 2>/dev/null; then
  echo "music_link: no private network namespace here (unshare -n refused): skipped"
  exit 77
fi
exec unshare -n /usr/bin/python3 "$(dirname "$0")/music_link.py" "$@"
