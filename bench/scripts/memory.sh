#!/usr/bin/env bash
# Resident memory of the game alone over a long rendered run: the bot plays headless with rendering on
# (nothing else drawn beside it, unlike quillane_frames, whose floors and samples are counted in its figures),
# and the process's resident memory is sampled every second, the anonymous and the mapped files apart. Prints
# it at each tenth of the run (the game runs at an even pace, so a tenth of the run is a tenth of the game
# time), the first minute against the end, and the range after the first tenth.
#   bench/scripts/memory.sh GAME [game-seconds (default 1800)] [seed (default 7)]
set -euo pipefail
game=$1 seconds=${2:-1800} seed=${3:-7}
source "$(dirname "$0")/virtual_screen.sh"
"$game" --headless --render --autoplay --seconds "$seconds" --seed "$seed" --set ads.fill_rate=0 \
  --prefs "$scratch/prefs.sqlite" >"$scratch/out" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  awk '/^RssAnon:/ { a = $2 } /^RssFile:|^RssShmem:/ { f += $2 } END { if (a) printf "%.1f %.1f\n", a / 1024, f / 1024 }' \
    "/proc/$pid/status" 2>/dev/null >>"$scratch/samples" || true
  sleep 1
done
wait "$pid" || { cat "$scratch/out" >&2; exit 1; }
grep -E '^(autoplay|headless):' "$scratch/out" || true
awk -v seconds="$seconds" '{ a[NR] = $1; f[NR] = $2 }
END {
  if (NR < 10) { print "memory.sh: the run was too short to sample (" NR " samples)"; exit 1 }
  printf "resident memory, the game alone, rendered play, %d s of game time (MiB: total = own + files):\n", seconds
  for (t = 1; t <= 10; t++) { i = int(NR * t / 10); printf "  %4.0f s  %6.1f = %5.1f + %5.1f\n", seconds * t / 10, a[i] + f[i], a[i], f[i] }
  lo = 1e9; hi = 0
  for (i = int(NR / 10) + 1; i <= NR; i++) { v = a[i] + f[i]; if (v < lo) lo = v; if (v > hi) hi = v }
  printf "after the first tenth: between %.1f and %.1f MiB (%.1f MiB apart)\n", lo, hi, hi - lo
}' "$scratch/samples"
