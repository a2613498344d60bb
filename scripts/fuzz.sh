#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS (default 30), all at once, each
# on a scratch copy of its seed corpus (fuzz/corpus/<target>/; the font and glTF targets also get
# the shipped fonts and models). Fails when a target does not build or finds a crash.
# Statistics go to build/fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
seconds="${1:-30}"
cmake --preset fuzz "${@:2}" >/dev/null
cmake --build --preset fuzz
logs=build/fuzz/logs
rm -rf "$logs" && mkdir -p "$logs"
pids=()
targets=()
for seeds in fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  work="$logs/corpus-$name"
  cp -r "$seeds" "$work"
  # The font and model readers also start from the shipped files (not copied into fuzz/).
  case "$name" in
    font) cp assets/fonts/*.ttf "$work"/ ;;
    gltf) cp assets/models/*.glb "$work"/ ;;
  esac
  # A crashing input is written beside the log, where CI keeps it.
  "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$logs/$name-" "$work" >"$logs/$name.log" 2>&1 &
  pids+=($!)
  targets+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/${targets[$i]}.log" | grep -o '[0-9]*$' || true)"
    echo "fuzz ${targets[$i]}: ${runs:-?} inputs in ${seconds} s, no crash"
  else
    echo "fuzz ${targets[$i]}: FAILED (see $logs/${targets[$i]}.log)"
    tail -n 40 "$logs/${targets[$i]}.log"
    failed=1
  fi
done
exit "$failed"
