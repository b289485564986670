#!/usr/bin/env bash
# The windowed game's pace and CPU use on a virtual X screen (no vsync there): frames per second and cores
# busy over a fixed number of frames, the start-up left out by timing a one-frame start beside it.
#   bench/scripts/window_cpu.sh GAME [frames (default 1200)] [extra game options...]
set -euo pipefail
game=$1 frames=${2:-1200}
shift $(( $# > 1 ? 2 : 1 ))
extra=("$@")
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")"
run() {  # frames -> "wall user sys peak-KiB"
  /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$game" --frames "$1" --prefs "$scratch/prefs.sqlite" "${extra[@]}" \
    >/dev/null 2>"$scratch/game.log" || { cat "$scratch/game.log" >&2; exit 1; }
  cat "$scratch/time"
}
read -r w1 u1 s1 _ < <(run 1)
read -r wn un sn rss < <(run "$frames")
awk -v f="$frames" -v w1="$w1" -v u1="$u1" -v s1="$s1" -v wn="$wn" -v un="$un" -v sn="$sn" -v rss="$rss" 'BEGIN {
  wall = wn - w1; cpu = (un + sn) - (u1 + s1);
  printf "window: %d frames in %.2f s past start-up: %.1f frames a second (target 60), %.2f cores busy (target under 1), %.1f ms of CPU a frame\n", f - 1, wall, (f - 1) / wall, cpu / wall, 1000 * cpu / (f - 1);
  printf "window: resident memory at its peak %.0f MiB\n", rss / 1024;
}'
