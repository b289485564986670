#!/usr/bin/env bash
# The windowed game's pace and CPU use on a virtual X screen (no vsync there): frames per second and cores
# busy over a fixed number of frames, the start-up left out by timing a one-frame start beside it.
#   bench/scripts/window_cpu.sh GAME [frames (default 1200)] [extra game options...]
set -euo pipefail
game=$1 frames=${2:-1200}
shift $(( $# > 1 ? 2 : 1 ))
extra=("$@")
source "$(dirname "$0")/virtual_screen.sh"
open_virtual_screen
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
