#!/usr/bin/env bash
# The Debian package as a player's machine gets it: built by CPack, its dependencies found by dpkg-shlibdeps,
# unpacked into a scratch root, its menu entry and metainfo validated, and the unpacked game run headless with
# the demo, finding its scenes where the package put them.
#   package_test.sh BUILD_DIR VERSION APP_ID ICON_SIZE...
set -euo pipefail
build=$1 version=$2 app_id=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$scratch/cpack.log")"
debs=("$scratch"/out/quillane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one quillane_*.deb, found: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libopenal1 libsqlite3-0 libgl1; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib (were the dependencies read off the binary?): $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
want=(bin/quillane share/quillane/scenes/game_settings.json share/quillane/scenes/home.json
  share/applications/quillane.desktop "share/metainfo/$app_id.metainfo.xml")
for size in "$@"; do want+=("share/icons/hicolor/${size}x${size}/apps/quillane.png"); done
for f in "${want[@]}"; do [ -s "$usr/$f" ] || fail "the package lacks /usr/$f"; done
# Each icon is the size its folder says: a PNG's width and height sit at bytes 16 to 23.
for size in "$@"; do
  read -r w h < <(od -An -tu1 -j16 -N8 "$usr/share/icons/hicolor/${size}x${size}/apps/quillane.png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop-file-validate "$usr/share/applications/quillane.desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  fail "the metainfo does not validate: $(cat "$scratch/as.log")"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not list release $version"

# From a folder of its own, with no data option: the scenes must come from the package, not the source tree.
cd "$scratch"
env -u QUILLANE_DATA "$usr/bin/quillane" --headless --check-scenes --verbose >"$scratch/check.log" 2>&1 ||
  fail "the unpacked game cannot load its scenes: $(cat "$scratch/check.log")"
grep -qF "scenes from $usr/share/quillane" "$scratch/check.log" ||
  fail "the unpacked game read its scenes from elsewhere: $(grep 'scenes from' "$scratch/check.log")"
env -u QUILLANE_DATA "$usr/bin/quillane" --headless --demo --prefs "$scratch/prefs.sqlite" >"$scratch/demo.log" 2>&1 ||
  fail "the demo failed: $(cat "$scratch/demo.log")"
grep -q "^autoplay: [1-9]" "$scratch/demo.log" || fail "the demo played no run: $(cat "$scratch/demo.log")"
echo "package test: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) installs and plays the demo"
