#!/usr/bin/env bash
# Builds the Debian package, unpacks it and checks what it installs: the udev
# rule, the desktop entry, the show-file type, and that the unpacked program
# plays the packaged demonstration show into the virtual interface and puts
# it in a new user's working folder at its first start.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >/dev/null
deb="$(ls "$work"/pkg/orvantis_*_*.deb)"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(basename "$deb")" = "orvantis_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "dependencies were not found by dpkg-shlibdeps"
dpkg-deb -f "$deb" Recommends | grep -qw rtkit || fail "rtkit is not recommended"
root="$work/root"
dpkg-deb -x "$deb" "$root"

# The udev rule: every FTDI product the interfaces are built on, for the
# logged-in user and for plugdev.
rules="$root/usr/lib/udev/rules.d/60-orvantis-ftdi.rules"
[ -f "$rules" ] || fail "no udev rule"
for product in 6001 6010 6011 6014 6015; do
  line="$(grep -v '^#' "$rules" | grep "ATTR{idProduct}==\"$product\"")" || fail "no rule for 0403:$product"
  for want in 'SUBSYSTEM=="usb"' 'ATTR{idVendor}=="0403"' 'TAG+="uaccess"' 'GROUP="plugdev"' 'MODE="0660"'; do
    case "$line" in *"$want"*) ;; *) fail "rule for $product lacks $want: $line" ;; esac
  done
done
[ "$(grep -vc '^#' "$rules")" = 5 ] || fail "the udev rule has lines for other devices"

# The manual page names every setting of the environment the program reads.
man="$(ls "$root"/usr/share/man/man1/orvantis.1*)"
for variable in ORVANTIS_HOME ORVANTIS_OLA_PORT ORVANTIS_REALTIME ORVANTIS_DMX_CAPTURE; do
  zcat -f "$man" | grep -q "^\.B $variable\$" || fail "the manual page's ENVIRONMENT lacks $variable"
done
[ "$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/orvantis" --version)" = "Orvantis $version" ] || fail "--version"

# The desktop entry and the show-file type it opens.
desktop="$root/usr/share/applications/orvantis.desktop"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=orvantis %f' "$desktop" || fail "desktop entry does not start orvantis with a file"
grep -qx 'MimeType=application/x-orvantis-show;' "$desktop" || fail "desktop entry does not open shows"
grep -qx 'Icon=orvantis' "$desktop" || fail "desktop entry names another icon"
[ -s "$root/usr/share/icons/hicolor/scalable/apps/orvantis.svg" ] || fail "no icon"
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/orvantis.xml" "$work/mime/packages/"
update-mime-database "$work/mime" 2>/dev/null
grep -qx '50:application/x-orvantis-show:\*.orv' "$work/mime/globs2" || fail "*.orv is not the show type"
[ -x "$root/usr/bin/orvantis" ] || fail "orvantis is not on the PATH"
for f in Demo.orv orvaEdit.col Helporva.html; do [ -s "$root/usr/share/orvantis/$f" ] || fail "no $f"; done
[ "$(stat -c %s "$root/usr/share/orvantis/Demo.orv")" = 81920 ] || fail "the demo show is not a show"

# The unpacked program plays the packaged demo into the virtual interface.
export ORVANTIS_HOME="$work/kelmar" ORVANTIS_DMX_CAPTURE="$work/capture.dmx"
mkdir -p "$ORVANTIS_HOME"
"$root/usr/bin/orvantis" --play "$root/usr/share/orvantis/Demo.orv" >"$work/play.txt" &
pid=$!
sleep 4
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "--play ended with status $status"
grep -q "интерфейс: Virtual DMX512.*кадры идут" "$work/play.txt" || fail "--play did not report frames: $(cat "$work/play.txt")"
/usr/bin/python3 - "$work/capture.dmx" <<'PY' || fail "the demo show sent no changing light"
import sys
data = open(sys.argv[1], "rb").read()
frames, i = [], 0
while True:
    start = data.find(b"\xff\xf0", i)
    if start < 0:
        break
    end = data.find(b"\xff\xf1\xff\xff", start)
    if end < 0:
        break
    frames.append(data[start + 2:end].replace(b"\xff\xf7", b"\xff"))
    i = end + 4
lit = [f for f in frames if any(f[1:256])]
print(len(frames), "frames,", len(lit), "with light,", len(set(lit)), "different")
sys.exit(0 if len(frames) > 40 and len(set(lit)) > 2 else 1)
PY

# First start of the window as a new user: ~/Kelmar/SHOW/ with the demo show
# (the same bytes as the packaged one) and its rig.
unset ORVANTIS_HOME ORVANTIS_DMX_CAPTURE
export HOME="$work/home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/orvantis" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 200); do [ -s "$HOME/Kelmar/SHOW/orvaEdit.col" ] && [ -s "$HOME/Kelmar/SHOW/Demo.orv" ] && break; sleep 0.05; done
kill -TERM "$pid"
wait "$pid" || true
pid=""
cmp "$HOME/Kelmar/SHOW/Demo.orv" "$root/usr/share/orvantis/Demo.orv" || fail "first start did not put the demo show in ~/Kelmar/SHOW"
# The rig is the packaged one, until the console stores the fixtures' places in it as it closes.
[ "$(stat -c %s "$HOME/Kelmar/SHOW/orvaEdit.col")" = 16384 ] || fail "first start did not put the demo rig in ~/Kelmar/SHOW"
echo "package $(basename "$deb") checked"
