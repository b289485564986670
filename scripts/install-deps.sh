#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Quillane need, when some are missing.
# Runs apt-get only as root or through sudo; otherwise it names what is missing and carries on.
# With --web: what the browser build and its test need instead (make web, make web-test).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libbullet-dev libglm-dev libstb-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libgl-dev libegl1-mesa-dev libgl1-mesa-dri libglx-mesa0
  # the Debian package and its checks, the window test, the README's screenshots
  dpkg-dev desktop-file-utils appstream xvfb xdotool imagemagick optipng
  # the window benchmark's CPU and memory figures
  time
  # the fuzzers (make fuzz): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
)
if [ "${1:-}" = "--web" ]; then
  # emscripten builds the game, dpkg-dev unpacks the libraries' source packages, tcl makes SQLite's
  # amalgamation, chromium plays the page headless; node and npm run the test (a node already there is kept).
  packages=(emscripten dpkg-dev tcl chromium ca-certificates)
  command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
else
  echo "install-deps: not root and no sudo: install them with: sudo apt-get install -y ${missing[*]}"
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
