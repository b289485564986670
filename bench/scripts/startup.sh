#!/usr/bin/env bash
# Cold start to the first frame against the floor that only opens the same surface and shows one frame.
# Runs the two in turn (game, floor, game, floor...) so a drift in the machine's speed touches both alike,
# and prints each one's median and range and the median of the pairwise ratios: from the launch to the first
# frame shown (each notes that moment on stderr with QUILLANE_TIMING=1), and to the exit after it.
#   bench/scripts/startup.sh GAME STARTUP_FLOOR [runs (default 11)] [--window]
# Headless offscreen by default; with --window, the real window on a virtual X screen.
set -euo pipefail
game=$1 floor=$2 runs=${3:-11} mode=${4:-}
source "$(dirname "$0")/virtual_screen.sh"
game_args=(--frames 1 --prefs "$scratch/prefs.sqlite")
floor_args=()
if [ "$mode" = "--window" ]; then
  open_virtual_screen
else
  game_args+=(--headless --render)
  floor_args+=(--headless)
fi
ms() {  # command... -> microseconds to the first frame shown and to the exit
  local t0 t1 shown
  t0=$(date +%s%N)
  QUILLANE_TIMING=1 "$@" >/dev/null 2>"$scratch/err" || { cat "$scratch/err" >&2; exit 1; }
  t1=$(date +%s%N)
  shown=$(sed -n 's/^start-up: first frame shown at \([0-9]*\) ns$/\1/p' "$scratch/err")
  # A build from before the note: its first frame is counted to its exit.
  [ -n "$shown" ] || { echo "startup.sh: $1 notes no first frame shown; counting to its exit" >&2; shown=$t1; }
  echo $(( (shown - t0) / 1000 )) $(( (t1 - t0) / 1000 ))
}
"$game" "${game_args[@]}" >/dev/null 2>&1 || true  # warm the file cache and the driver's shader cache
for _ in $(seq "$runs"); do
  g=$(ms "$game" "${game_args[@]}")
  f=$(ms "$floor" "${floor_args[@]}")
  echo "$g $f"
done | awk '{ g[NR] = $1 / 1000; f[NR] = $3 / 1000; r[NR] = $1 / $3;
              ge[NR] = $2 / 1000; fe[NR] = $4 / 1000; re[NR] = $2 / $4 }
function median(a, n,   i, j, t, b) {
  for (i = 1; i <= n; i++) b[i] = a[i];
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (b[j] < b[i]) { t = b[i]; b[i] = b[j]; b[j] = t }
  return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
}
function lo(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }
function hi(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] > m) m = a[i]; return m }
END {
  printf "start-up to the first frame shown, %d runs: game median %.0f ms (%.0f-%.0f), floor median %.0f ms (%.0f-%.0f), game/floor median %.2fx\n",
    NR, median(g, NR), lo(g, NR), hi(g, NR), median(f, NR), lo(f, NR), hi(f, NR), median(r, NR)
  printf "start-up to the exit after it,      %d runs: game median %.0f ms (%.0f-%.0f), floor median %.0f ms (%.0f-%.0f), game/floor median %.2fx\n",
    NR, median(ge, NR), lo(ge, NR), hi(ge, NR), median(fe, NR), lo(fe, NR), hi(fe, NR), median(re, NR)
}'
