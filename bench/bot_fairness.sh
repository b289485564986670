#!/usr/bin/env bash
# The track's fairness, gauged by the autoplay bot: each seed plays a stretch of game time headless, and the
# bot says at every crash whether a quick thumb (drags of up to 3000 reference pixels a second) had a way
# through. Prints each seed's summary, then over all seeds: the runs, the median run, the crashes, how many
# had a way through (the bot's faults) and the share that had none, with what those were hit by.
#   bench/bot_fairness.sh GAME [SECONDS_PER_SEED (1800)] [SEEDS (1 2 3 4 5 6)]
set -euo pipefail
game=$1
seconds=${2:-1800}
shift $(($# < 2 ? $# : 2))
seeds=${*:-1 2 3 4 5 6}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for seed in $seeds; do
  "$game" --headless --autoplay --seconds "$seconds" --seed "$seed" --prefs "$scratch/$seed.sqlite" \
    >"$scratch/$seed.log" &
  # Four at a time: the machine is shared.
  while (($(jobs -rp | wc -l) >= 4)); do wait -n; done
done
wait

for seed in $seeds; do
  echo "seed $seed: $(grep '^autoplay: .* median run' "$scratch/$seed.log" | sed 's/^autoplay: //')"
  echo "         $(grep '^autoplay: .* crashes' "$scratch/$seed.log" | sed 's/^autoplay: //')"
done
# A run's line: "run N: ..., T s; hit WHAT (...) ...: a thumb had a way through" or "...: no way through".
grep -h '^run [0-9]*:' "$scratch"/*.log >"$scratch/runs" || { echo "no run finished"; exit 1; }
median=$(sed 's/.*, \([0-9.]*\) s;.*/\1/' "$scratch/runs" | sort -n |
  awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
runs=$(wc -l <"$scratch/runs")
none=$(grep -c 'no way through$' "$scratch/runs" || true)
echo "all seeds ($seconds s each): $runs runs, median run $median s; $runs crashes, a way through $((runs - none))" \
  "(the bot's faults), none $none ($((100 * none / runs))%)"
by_hazard() { grep "$1" "$scratch/runs" | sed 's/.*; hit \([^ ]*\) .*/\1/' | sort | uniq -c | sort -rn | awk '{ printf " %s %d", $2, $1 }'; }
echo "no way through, by what was hit:$(by_hazard 'no way through$')"
echo "the bot's faults, by what was hit:$(by_hazard 'a way through$')"
