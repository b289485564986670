#!/usr/bin/env bash
# The browser build's numbers: what a phone downloads (compressed as a server would send it), the time from
# the page load to the first frame in headless Chromium, and the game's own work per frame there beside the
# desktop build's (headless, rendering offscreen) on the same machine.
#   bench/web_bench.sh            (after make web and make build)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
total_raw=0 total_gz=0 total_br=0
for f in quillane.wasm quillane.js quillane.data index.html page.css page.js loading.js storage.js; do
  raw=$(stat -c %s "$site/$f")
  gz=$(gzip -9 -c "$site/$f" | wc -c)
  br=$(command -v brotli >/dev/null && brotli -c -q 11 "$site/$f" | wc -c || echo 0)
  printf '%-16s %9d bytes  gzip %9d  brotli %9d\n' "$f" "$raw" "$gz" "$br"
  total_raw=$((total_raw + raw)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '%-16s %9d bytes  gzip %9d  brotli %9d\n' total "$total_raw" "$total_gz" "$total_br"
NODE_PATH=/usr/share/nodejs node web/test/play.js "$site" build/web/test-shots | grep '^web-test:'
# The desktop build, the same game rendering every frame offscreen: its frames per second of CPU time.
build/default/src/app/quillane --headless --render --autoplay --seconds 20 --prefs /tmp/quillane-bench.sqlite |
  grep -E '^headless:' || true
