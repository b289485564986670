# Sourced by the benchmark scripts: a scratch folder and, on request, a virtual X screen, both gone at exit.
#   source virtual_screen.sh; open_virtual_screen    # sets DISPLAY
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
open_virtual_screen() {
  # Xvfb picks a free display itself and names it on the descriptor it is given.
  Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$scratch/display")"
}
