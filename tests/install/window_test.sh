#!/usr/bin/env bash
# The installed game as a player meets it: installed into a scratch prefix, started on a virtual X screen with
# no data option, its real window clicked and dragged with real X input, and looked at through screenshots.
#   window_test.sh BUILD_DIR SHOT_CHECK OUT_DIR
# The screenshots stay in OUT_DIR for a look after a failure.
set -euo pipefail
build=$1 check=$2 out=$3
scratch=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "window test: $*" >&2
  [ -f "$scratch/game.log" ] && sed 's/^/  game: /' "$scratch/game.log" >&2
  exit 1
}
mkdir -p "$out"
rm -f "$out"/*.png

cmake --install "$build" --prefix "$scratch/usr" >/dev/null
game="$scratch/usr/bin/quillane"

# Xvfb picks a free display itself and names it on the descriptor it is given.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=":$(head -1 "$scratch/display")"

# From a folder of its own, with no QUILLANE_DATA: the game must find its scenes from where it is installed.
# No ads: a video that shows itself at start would cover the play button this test clicks.
(cd "$scratch" && exec env -u QUILLANE_DATA "$game" --seed 3 --prefs "$scratch/prefs.sqlite" --seconds 300 \
  --set ads.fill_rate=0 >"$scratch/game.log" 2>&1) &
game_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillane ' | head -1) ||
  fail "no game window within 60 s"
read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
at() { echo "$((width * $1 / 100)) $((height * $2 / 100))"; }

# shot NAME: a screenshot of the window into OUT_DIR; retried, since a window busy drawing may refuse a read.
shot() {
  for _ in 1 2 3 4 5; do
    import -window "$window" "$out/$1.png" 2>/dev/null && return 0
    sleep 0.3
  done
  fail "cannot read the window's picture"
}

# Until the first frames are drawn the window shows nothing, then the loading overlay for a second.
for _ in $(seq 60); do
  shot home
  "$check" drawn "$out/home.png" >/dev/null && break
  sleep 0.5
done
"$check" drawn "$out/home.png" || fail "the window never shows the game"
sleep 1  # past the overlay's fade
shot home

# Tap the middle of the play button (above the ball), again if the first tap came too early.
for i in $(seq 0 39); do
  ((i % 8)) || xdotool mousemove --window "$window" $(at 50 47) click 1
  sleep 0.25
  shot run
  "$check" started "$out/home.png" "$out/run.png" >/dev/null && break
done
"$check" started "$out/home.png" "$out/run.png" || fail "the play button did not start a run"

# Drag to the right in small steps with the button held, as a hand would.
xdotool mousemove --window "$window" $(at 30 80) mousedown 1
for step in $(seq 1 15); do
  xdotool mousemove --window "$window" $(at $((30 + step * 3)) 80)
  sleep 0.03
done
xdotool mouseup 1

for _ in $(seq 20); do
  sleep 0.25
  shot steered
  "$check" steered right "$out/run.png" "$out/steered.png" >/dev/null && break
done
"$check" steered right "$out/run.png" "$out/steered.png" || fail "the ball did not follow the drag to the right"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
echo "window test: the installed game opened its window, started a run on a tap and steered right with the drag"
