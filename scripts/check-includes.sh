#!/usr/bin/env bash
# Keeps every include of the source tree pointing down the layers (docs/architecture-layers.md).
#   scripts/check-includes.sh [source dir]      (ctest runs it as include_directions)
# A folder under src/ (platform/<name> for the engine's folders) may include its own headers and those of the
# folders the table below lists for it, and nothing else of src/. The headers of SDL, GL, EGL, Bullet, OpenAL
# and SQLite stay in the engine folder that wraps each. Names each file and line that breaks a rule, and
# fails; fails too when the table itself lets folders include each other in a circle. tests/, bench/ and
# tools/ sit on top of everything and are not checked.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

# Who may include whom. "platform" stands for every engine folder.
declare -A allow=(
  [platform/core]=""
  [platform/time]="platform/core"
  [platform/input]="platform/core"
  [platform/os]="platform/core"
  [platform/prefs]="platform/core"
  [platform/scene]="platform/core platform/time platform/input platform/os platform/prefs"
  [platform/physics]="platform/core platform/time platform/scene"
  [platform/render]="platform/core platform/time platform/input platform/scene"
  [platform/ui]="platform/core platform/time platform/input platform/scene platform/render"
  [platform/audio]="platform/core platform/time platform/scene"
  [platform/ads]="platform/core platform/time platform/input platform/scene platform/render platform/ui"
  [platform/backend]="platform/core platform/input platform/os platform/render"
  # The game: its shared helpers and the run's flags, then the subsystems, then the run on top of them all.
  [game]="platform"
  [audio]="platform game"
  [services]="platform game"
  [track]="platform game"
  [economy]="platform game track"
  [themes]="platform game economy"
  [run]="platform game audio economy services themes track"
  [app]="platform game audio economy services themes track run"
)

# Third-party headers (a pattern on the name between < >) and the folders that may include them.
declare -A owners=(
  ['^(SDL[._]|SDL2/|emscripten|EGL/)']="platform/backend"
  ['^(GL/|GLES)']="platform/render platform/backend"
  ['^(bt[A-Z]|Bullet)']="platform/physics"
  ['^AL/']="platform/audio"
  ['^sqlite3\.h']="platform/prefs"
)

# The folder a path below src/ belongs to ("platform/render", "track").
unit_of() {
  if [[ $1 =~ ^platform/([^/]+)/ ]]; then
    echo "platform/${BASH_REMATCH[1]}"
  elif [[ $1 =~ ^([^/]+)/ ]]; then
    echo "${BASH_REMATCH[1]}"
  fi
}

may_include() {  # from to
  [[ $1 == "$2" ]] && return 0
  local a
  for a in ${allow[$1]}; do
    [[ $a == "$2" || ($a == platform && $2 == platform/*) ]] && return 0
  done
  return 1
}

problems=()

# The table first: peel off, layer by layer, the folders that may include none of those still left.
left=("${!allow[@]}")
while ((${#left[@]})); do
  rest=()
  for u in "${left[@]}"; do
    for v in "${left[@]}"; do
      if [[ $u != "$v" ]] && may_include "$u" "$v"; then
        rest+=("$u")
        break
      fi
    done
  done
  if ((${#rest[@]} == ${#left[@]})); then
    problems+=("scripts/check-includes.sh: the table lets these folders include each other in a circle: ${left[*]}")
    break
  fi
  left=("${rest[@]+"${rest[@]}"}")
done

files=0
declare -A unplaced=()
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  rel="${file#src/}"
  from="$(unit_of "$rel")"
  if [[ -z ${allow[$from]+set} ]]; then
    unplaced[${from:-$rel}]=1
    continue
  fi
  [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\<\"])([^\>\"]+) ]] || continue
  kind="${BASH_REMATCH[1]}"
  target="${BASH_REMATCH[2]}"
  if [[ $kind == '"' ]]; then
    to="$(unit_of "$target")"
    if [[ -n $to && -n ${allow[$to]+set} ]] && ! may_include "$from" "$to"; then
      problems+=("$file:$line: $from may not include $target ($to is not below it)")
    fi
  else
    for pattern in "${!owners[@]}"; do
      if [[ $target =~ $pattern ]] && [[ " ${owners[$pattern]} " != *" $from "* ]]; then
        problems+=("$file:$line: <$target> belongs to ${owners[$pattern]// / and } only")
      fi
    done
  fi
done < <(cd "$root" && grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' src | sort -t: -k1,1 -k2,2n)

for u in "${!unplaced[@]}"; do
  problems+=("src/$u: this folder has no place in the table of scripts/check-includes.sh")
done

if ((${#problems[@]})); then
  printf '%s\n' "${problems[@]}"
  echo "check-includes: ${#problems[@]} include(s) or folders point the wrong way (see docs/architecture-layers.md)"
  exit 1
fi
files="$(cd "$root" && find src -name '*.h' -o -name '*.cpp' | wc -l)"
echo "check-includes: $files files, every include points down the layers"
