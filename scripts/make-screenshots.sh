#!/usr/bin/env bash
# Renders the README's screenshots through the game's own headless renderer from fixed seeds, so they show the
# game as it is now: the home screen, a run at speed, and the game-over panel.
#   scripts/make-screenshots.sh GAME OUT_DIR        (make screenshots)
# Each shot is checked to show what it should; a shot that does not stops with a message instead of quietly
# picturing something else.
set -euo pipefail
game=$1 out=$2
size=270x480
# The pictures show the game itself: no ad over it (a video shows itself as the game starts).
noads=(--set ads.fill_rate=0)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"

# play SEED NAME: runs the scenario on stdin with a fresh store and prints its dumps.
play() {
  cat >"$scratch/$2.scenario"
  "$game" --headless "${noads[@]}" --seed "$1" --size "$size" --prefs "$scratch/$2.sqlite" --script "$scratch/$2.scenario"
}
expect() {
  grep -q "$2" <<<"$3" || { echo "make-screenshots: $1: $4" >&2; exit 1; }
}

# Home: a player who has played before, with a best score and diamonds to spend.
state=$(play 9 home <<EOF_HOME
pref int hscore 27
pref int Daimond 48
scene 0
seconds 2
dump
shot $out/home.png
EOF_HOME
)
expect home '"GameStarting":false' "$state" "a run is on"

# A run at speed: the bot plays for ten seconds from a fresh start.
log=$("$game" --headless "${noads[@]}" --autoplay --seed 2 --seconds 10 --size "$size" --prefs "$scratch/run.sqlite" \
  --screenshot "$out/run.png")
expect run "no run finished" "$log" "the bot's run ended before the shot: $log"

# Game over: the bot plays one run to its end; a second time, the shot is taken just after the panel has
# slid in, before the bot would tap "play again" (a second after the run ends). Both plays use the same screen
# size: a drag is measured in the screen's pixels, so another size steers another run.
log=$("$game" --headless "${noads[@]}" --autoplay --seed 4 --runs 1 --size "$size" --prefs "$scratch/over1.sqlite")
ended=$(sed -n 's/^headless: \([0-9.]*\) s of game time.*/\1/p' <<<"$log")
expect game_over "run 1:" "$log" "the bot's run did not end: $log"
log=$("$game" --headless "${noads[@]}" --autoplay --seed 4 --seconds "$(awk -v t="$ended" 'BEGIN { print t + 0.8 }')" \
  --size "$size" --prefs "$scratch/over2.sqlite" --screenshot "$out/game_over.png")
expect game_over "autoplay: 1 runs" "$log" "the second play did not end in the same way: $log"

if command -v optipng >/dev/null 2>&1; then optipng -quiet -o5 -strip all "$out"/{home,run,game_over}.png; fi
echo "make-screenshots: wrote $out/home.png, run.png and game_over.png"
