#!/usr/bin/env bash
# The long form of the kill test: the autoplaying game killed KILLS times (default 1000) at random moments of
# play, the store checked after each kill. Prints the kills survived, the rounds that stored more, the values
# at the end and every broken promise. Usage: bench/kill_soak.sh [KILLS] [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
build=${2:-build/default}
cmake --build "$build" --target kill_test quillane -j"${JOBS:-4}" >/dev/null || exit 1
tmp=$build/tests/durability/tmp
mkdir -p "$tmp"
log=$tmp/kill_soak.log
QUILLANE_KILLS=$kills TEST_TMPDIR=$tmp "$build/tests/durability/kill_test" >"$log" 2>&1
status=$?
grep -E '^killed|^kill [0-9]+:' "$log"
[ "$status" -eq 0 ] || echo "kill soak: FAILED, see $log"
exit "$status"
