# Sourced by the test scripts: starts Xvfb on a free display number from
# $1 to $2 at the screen size $3, sets DISPLAY and xpid, or exits 1.
display=""
for n in $(seq "$1" "$2"); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number"; exit 1; }
Xvfb "$display" -screen 0 "$3" -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
