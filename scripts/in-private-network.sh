#!/usr/bin/env bash
# Runs a command in a private network namespace of its own: loopback only,
# up, with multicast (Link finds its peers by multicast), so nothing inside
# can reach another address. Exits 77 (CTest's "skipped") where the
# machine gives no namespace.
set -euo pipefail
if [ "${ORVANTIS_PRIVATE_NET:-}" != 1 ]; then
  if ! unshare -n true 2>/dev/null; then
    echo "no private network namespace here (unshare -n refused)" >&2
    exit 77
  fi
  exec unshare -n env ORVANTIS_PRIVATE_NET=1 bash "$0" "$@"
fi
ip link set lo up
ip link set lo multicast on
ip route add 224.0.0.0/4 dev lo
exec "$@"
