#!/usr/bin/env bash
# clang-tidy (.clang-tidy: bug and performance checks) over the C++ files a change touches; any
# warning fails. Without arguments the change is the one since the merge base with main (or
# with the commit before, when there is no main), committed or not; with --all every source
# file; otherwise the files given. A header is checked through the source file of its name.
# Needs a configured release build (compile_commands.json; scripts/test.sh makes one).
#   scripts/tidy.sh [--all | FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
[ -f "$build/compile_commands.json" ] || cmake --preset release >/dev/null

files=()
if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'app/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp')
elif [ $# -gt 0 ]; then
  files=("$@")
else
  base=""
  for main in origin/main main; do
    if git rev-parse -q --verify "$main^{commit}" >/dev/null; then
      base="$(git merge-base HEAD "$main")" && break
    fi
  done
  [ -n "$base" ] || base="$(git rev-parse -q --verify HEAD~1 || true)"
  [ -n "$base" ] || { echo "tidy.sh: no commit to compare with"; exit 0; }
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h')
fi

# Only what the build compiles (a source of the browser build alone has no entry), headers
# through their source file.
mapfile -t compiled < <(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.relpath(os.path.join(entry["directory"], entry["file"])))
' "$build/compile_commands.json" | sort -u)
declare -A known=()
for f in "${compiled[@]}"; do known["$f"]=1; done
checked=()
for f in "${files[@]}"; do
  case "$f" in *.h) f="${f%.h}.cpp" ;; esac
  [ -n "${known[$f]:-}" ] && checked+=("$f")
done
if [ ${#checked[@]} -eq 0 ]; then
  echo "tidy.sh: no compiled C++ file changed"
  exit 0
fi
mapfile -t checked < <(printf '%s\n' "${checked[@]}" | sort -u)
echo "tidy.sh: clang-tidy over ${#checked[@]} file(s)"
# (clang-tidy counts the warnings it hid in system headers on stderr: that count is left out.)
status=0
printf '%s\n' "${checked[@]}" |
  xargs -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -n 4 clang-tidy -p "$build" --quiet \
    2> >(grep -Ev '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2) || status=$?
wait
[ "$status" -eq 0 ] || { echo "tidy.sh: clang-tidy found something (above)"; exit 1; }
echo "tidy.sh: clean"
