#!/bin/sh
# Installs the build into a temporary prefix and checks the installed tree
# as a user's desktop would see it: the files in their places, the menu
# entry and the AppStream data valid, the icon at each size, the manual
# pages, --version and --help of both programs without a display; then
# starts the installed
# program on the test's display (Xvfb) with a home of its own and checks
# that its main window appears and that it read the portal settings of the
# prefix.
#
#   check_install.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zor-install-test.XXXXXX")
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

p=$tmp/prefix
cmake --install "$build" --prefix "$p" > "$tmp/install.log" || fail "cmake --install: $(cat "$tmp/install.log")"

# The files, and nothing but the two programs in bin/.
for f in bin/zor-config bin/zor-sim etc/zor-config/portal.conf \
         share/applications/zor-config.desktop \
         share/metainfo/example.velorin.zor_config.metainfo.xml \
         share/man/man1/zor-config.1.gz share/man/man1/zor-sim.1.gz share/doc/zor-config/copyright; do
    [ -f "$p/$f" ] || fail "$f is not installed"
done
[ "$(ls "$p/bin" | tr '\n' ' ')" = "zor-config zor-sim " ] || fail "bin/ holds $(ls "$p/bin")"
[ -x "$p/bin/zor-config" ] && [ -x "$p/bin/zor-sim" ] || fail "the programs are not executable"
[ ! -e "$p/share/zor-config" ] || fail "the settings still go to share/zor-config"

# The icon: a PNG of N x N pixels at each size.
for n in 16 24 32 48 64 128 256; do
    icon=$p/share/icons/hicolor/${n}x${n}/apps/zor-config.png
    [ -f "$icon" ] || fail "no icon at ${n}x${n}"
    size=$(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
assert d[:8]==b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon") || fail "$icon is not a PNG"
    [ "$size" = "${n}x${n}" ] || fail "$icon is $size"
done

desktop-file-validate "$p/share/applications/zor-config.desktop" || fail "desktop-file-validate"
grep -qx 'Icon=zor-config' "$p/share/applications/zor-config.desktop" || fail "the menu entry names another icon"
grep -qx 'Exec=zor-config' "$p/share/applications/zor-config.desktop" || fail "the menu entry starts another program"
grep -qx 'Name=Velorin' "$p/share/applications/zor-config.desktop" || fail "the menu entry has another name"
appstreamcli validate --no-net "$p/share/metainfo/example.velorin.zor_config.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$p/share/metainfo/example.velorin.zor_config.metainfo.xml" \
    || fail "the metainfo names another version"

for page in zor-config zor-sim; do
    gzip -t "$p/share/man/man1/$page.1.gz" || fail "the manual page $page(1) is not gzip"
    gzip -dc "$p/share/man/man1/$page.1.gz" > "$tmp/$page.1"
    title=$(echo "$page" | tr a-z A-Z)
    grep -q "^\.TH $title 1 .*\"zor-config $version\"" "$tmp/$page.1" || fail "the manual page $page(1) names another version"
    grep -q "@[A-Z_]*@" "$tmp/$page.1" && fail "the manual page $page(1) holds an unfilled @NAME@"
done
for part in dialout ModemManager ttyUSB comm.cfg onlineupdate.zfw portal.conf; do
    grep -q "$part" "$tmp/zor-config.1" || fail "the manual page does not mention $part"
done

# --version and --help answer on standard output without a display.
home=$tmp/home
xdg=$tmp/xdg
mkdir -p "$home" "$xdg"
run() { env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$xdg" "$@"; }
out=$(run "$p/bin/zor-config" --version) || fail "--version ends with $?"
[ "$out" = "zor-config $version" ] || fail "--version says \"$out\""
out=$(run "$p/bin/zor-sim" --version) || fail "zor-sim --version ends with $?"
[ "$out" = "zor-sim $version" ] || fail "zor-sim --version says \"$out\""
run "$p/bin/zor-sim" --help | grep -q -- "--version" || fail "zor-sim --help does not name --version"

# The prefix's settings: a distinctive portal address (nothing listens on
# port 9 here, so the window's news request fails at once).
sed -i 's/^online_upd_server_name *=.*/online_upd_server_name = 127.0.0.1:9/' "$p/etc/zor-config/portal.conf"
run "$p/bin/zor-config" --help > "$tmp/help.txt" || fail "--help ends with $?"
grep -A1 "^  $p/etc/zor-config/portal.conf\$" "$tmp/help.txt" | grep -q "gilt, Portal: 127.0.0.1:9" \
    || fail "--help does not name the prefix's settings: $(cat "$tmp/help.txt")"
# The user's own file wins over the prefix's.
mkdir -p "$xdg/zor-config"
sed 's/^online_upd_server_name *=.*/online_upd_server_name = user.example/' \
    "$p/etc/zor-config/portal.conf" > "$xdg/zor-config/portal.conf"
run "$p/bin/zor-config" --help > "$tmp/help.txt"
grep -A1 "^  $xdg/zor-config/portal.conf\$" "$tmp/help.txt" | grep -q "gilt, Portal: user.example" \
    || fail "the user's file is not the one read: $(cat "$tmp/help.txt")"
grep -A1 "^  $p/etc/zor-config/portal.conf\$" "$tmp/help.txt" | grep -q "übergangen" \
    || fail "the prefix's file is not passed over: $(cat "$tmp/help.txt")"
rm -r "$xdg/zor-config"

# The window, on the test's display.
[ -n "${DISPLAY:-}" ] || fail "no display (run the tests under xvfb-run)"
HOME="$home" XDG_CONFIG_HOME="$xdg" NO_AT_BRIDGE=1 GTK_A11Y=none "$p/bin/zor-config" > "$tmp/out.txt" 2>&1 &
pid=$!
window=""
i=0
while [ $i -lt 300 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$tmp/out.txt")"
    # Only this program's window: other tests show theirs on the same display.
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Velorin$' 2>/dev/null | head -n 1) || true
    if [ -n "$window" ] && grep -q "127.0.0.1 port 9" "$tmp/out.txt"; then
        break
    fi
    sleep 0.1
    i=$((i + 1))
done
[ -n "$window" ] || fail "no window \"Velorin\" within 30 s: $(cat "$tmp/out.txt")"
grep -q "127.0.0.1 port 9" "$tmp/out.txt" || fail "the program did not ask the prefix's portal: $(cat "$tmp/out.txt")"
# The window's class is the menu entry's StartupWMClass: the desktop shows
# the installed icon for it.
xprop -id "$window" WM_CLASS | grep -q '"zor-config"' || fail "WM_CLASS: $(xprop -id "$window" WM_CLASS)"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
[ -z "$(ls -A "$home")" ] || fail "the start wrote into the home folder: $(ls -A "$home")"
echo "installed tree and program OK"
