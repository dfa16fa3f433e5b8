# Sourced by the tests that need a desktop: a working folder ($work), Xvfb on
# a free display number from $1 to $2 at the screen size $3 with openbox as
# its window manager (DISPLAY set), and a trap that ends the console ($cpid,
# waited for: it writes its files as it ends), the manager and the server
# and removes the folder.
work="$(mktemp -d)"
xpid="" wmpid="" cpid=""
finish() {
  if [ -n "$cpid" ]; then kill "$cpid" 2>/dev/null || true; wait "$cpid" 2>/dev/null || true; fi
  kill "$wmpid" "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
. "$(dirname "${BASH_SOURCE[0]}")/start_xvfb.sh" "$1" "$2" "$3"
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
wmpid=$!
for _ in $(seq 1 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
