#!/bin/sh
# Builds the Debian package from the build tree (cpack -G DEB, into a
# temporary folder) and checks it: its name, its control data (Depends
# filled by dpkg-shlibdeps, the settings file a conffile), its contents
# (the program, the simulator, the settings in /etc, menu entry, metainfo,
# icons, both manual pages; no tests, benchmarks or other tools; everything
# under /usr but the settings), manual pages that man renders without a
# warning, and stripped programs that start.
#
#   check_package.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zor-package-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cd "$build"
cpack -G DEB -B "$tmp/out" > "$tmp/cpack.log" 2>&1 || fail "cpack: $(cat "$tmp/cpack.log")"
deb=$tmp/out/zor-config_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/out")"

dpkg-deb -I "$deb" > "$tmp/info.txt"
dpkg-deb -c "$deb" > "$tmp/contents.txt"
cat "$tmp/info.txt"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zor-config ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libcurl4 libgtk-3-0 libwxgtk3.2 libwxbase3.2; do
    echo "$depends" | grep -qF "$lib" || fail "Depends does not name $lib: $depends"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles > "$tmp/conffiles" || fail "no conffiles"
[ "$(cat "$tmp/conffiles")" = "/etc/zor-config/portal.conf" ] || fail "conffiles: $(cat "$tmp/conffiles")"

# The contents: names only, one per line, without the leading "./".
awk '{ print $6 }' "$tmp/contents.txt" | sed 's|^\./||' > "$tmp/names.txt"
for f in usr/bin/zor-config usr/bin/zor-sim etc/zor-config/portal.conf \
         usr/share/applications/zor-config.desktop \
         usr/share/metainfo/example.velorin.zor_config.metainfo.xml \
         usr/share/icons/hicolor/16x16/apps/zor-config.png \
         usr/share/icons/hicolor/256x256/apps/zor-config.png \
         usr/share/man/man1/zor-config.1.gz usr/share/man/man1/zor-sim.1.gz \
         usr/share/doc/zor-config/copyright; do
    grep -qx "$f" "$tmp/names.txt" || fail "the package lacks /$f"
done
[ "$(grep -c '^usr/bin/.' "$tmp/names.txt")" = 2 ] || fail "usr/bin holds more: $(grep '^usr/bin/' "$tmp/names.txt")"
grep -E 'test|bench|screenshot|fake_portal' "$tmp/names.txt" && fail "tests or tools in the package"
grep -vE '^(usr/|etc/$|etc/zor-config/|$)' "$tmp/names.txt" && fail "files outside /usr and /etc/zor-config"

dpkg-deb -x "$deb" "$tmp/root"

# The manual pages as man shows them, with all of groff's warnings on: any
# warning (an unknown macro or character, a line that cannot be broken) fails.
for page in zor-config zor-sim; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$tmp/root/usr/share/man/man1/$page.1.gz" \
        > "$tmp/$page.txt" 2> "$tmp/$page.err" || fail "man -l $page.1.gz: $(cat "$tmp/$page.err")"
    [ ! -s "$tmp/$page.err" ] || fail "$page(1) renders with warnings: $(cat "$tmp/$page.err")"
    grep -q -- "--version" "$tmp/$page.txt" || fail "$page(1) does not describe --version"
done

# The programs are stripped and start from the unpacked package.
for prog in zor-config zor-sim; do
    readelf -S "$tmp/root/usr/bin/$prog" | grep -q '\.debug_info' && fail "$prog is not stripped"
done
[ "$(env -u DISPLAY "$tmp/root/usr/bin/zor-config" --version)" = "zor-config $version" ] || fail "--version"
[ "$("$tmp/root/usr/bin/zor-sim" --version)" = "zor-sim $version" ] || fail "zor-sim --version"
"$tmp/root/usr/bin/zor-sim" --help | grep -q -- --write-update || fail "zor-sim --help"
echo "package $(basename "$deb"), $(stat -c %s "$deb") bytes: OK"
