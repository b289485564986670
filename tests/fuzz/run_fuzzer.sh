#!/usr/bin/env bash
# Runs one fuzzer for a set time: run_fuzzer.sh PROGRAM TARGET SECONDS.
# It starts from the seeds and every input kept in the corpus, keeps going past a crash (each crashing input
# is saved in build/fuzz/found/TARGET/), and prints one line: executions, inputs that crashed or hung.
# Copy each saved input into tests/fuzz/corpus/TARGET/ so that the normal suite replays it.
set -uo pipefail
program=$1 target=$2 seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$(dirname "$program")/../.." && pwd)
work=$build/work/$target found=$build/found/$target log=$build/logs/$target.log
mkdir -p "$work" "$found" "$(dirname "$log")"
for d in "$here/seeds/$target" "$here/corpus/$target"; do
  [ -d "$d" ] && cp -n "$d"/* "$work"/ 2>/dev/null
done
dict=()
case $target in
  json | scene | settings) dict=(-dict="$here/json.dict") ;;
  scenario) dict=(-dict="$here/scenario.dict") ;;
esac
before=$(ls "$found")
# fork=1: the fuzzing runs in a child process that is started again after each crash, so that one fault
# (say one that is being fixed elsewhere) does not end the run.
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$program" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
  -timeout=20 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$found/" "${dict[@]}" "$work" >"$log" 2>&1
execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
new=$(comm -13 <(echo "$before") <(ls "$found"))
printf 'fuzz %-9s %8s executions in %ss, %d new inputs that crashed or hung (in %s)\n' \
  "$target" "${execs:-0}" "$seconds" "$(echo -n "$new" | grep -c .)" "$found"
# What each new input does, by the first line that names the fault.
for f in $new; do
  ASAN_OPTIONS=detect_leaks=1 timeout 60 "$program" "$found/$f" 2>&1 |
    grep -m1 -E 'what\(\)|ERROR: AddressSanitizer|runtime error|^fuzz: |ERROR: libFuzzer: (timeout|out-of-memory)' |
    sed -E 's/==[0-9]+==//; s/0x[0-9a-f]+/ADDR/g; s/parsing .*$/parsing .../'
done | sort | uniq -c | sed 's/^/  /'
[ -n "$execs" ] || { echo "fuzz $target: the fuzzer did not run, see $log"; exit 1; }
