#!/usr/bin/env bash
# Installs what is needed, builds the console and makes its Debian package
# build/orvantis_<version>_<arch>.deb, checked by lintian.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
rm -f "$root"/build/orvantis_*.deb
(cd "$root/build" && cpack -G DEB >/dev/null)
deb="$(ls "$root"/build/orvantis_*.deb)"
lintian --fail-on error "$deb"
echo "$deb"
