#!/usr/bin/env bash
# Measures the performance goals and prints one Markdown table, each figure beside its goal,
# followed by the commands that produced the figures. It only measures: it takes some minutes
# and is not part of the tests.
#   creature frame   bench/LimitBench: BM_EngineWolves / BM_LimitWolves at 1, 100, 10,000 and
#                    100,000 wolves (the limit checked equal to the engine before timing); the
#                    same with the Wolf controller playing (BM_EngineWolvesAnimated), informative
#   wolf memory      BM_CreateWolves: what a wolf holds after its first frame, its creation time
#   drawn frames     bench/RenderBench: allocations per drawn frame; the Wolf level's frame over
#                    one that only clears and resolves, at 540x960 with 4x multisampling
#   start-up         hyperfine: a headless run to its first frame, and a start with a saved
#                    country code through to the Menu, over a process that does nothing
# Benchmarks give the median of 5 repetitions; everything runs pinned to one core (the software
# renderer then rasterises on that core too).
# Usage: scripts/perf.sh [--core K] [--runs N]    (K: 0 .. nproc-1, random by default;
#                                                  N: hyperfine runs per command, 40)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
core=$((RANDOM % $(nproc))) runs=40
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    *) echo "perf.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh
build=build/release
[ -f "$build/build.ninja" ] || cmake --preset release >/dev/null
cmake --build --preset release >&2
out=build/perf
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pin=(taskset -c "$core")
# Repetitions interleaved in random order, so that a change in the machine's load falls on both
# sides of a ratio alike.
reps=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
  --benchmark_report_aggregates_only=true --benchmark_out_format=json)
say() { echo "perf.sh: $*" >&2; }

limit_filter='^BM_(EngineWolves|EngineWolvesAnimated|LimitWolves|CreateWolves)/'
render_filter='^BM_(ClearAndResolve|DrawWolfLevel|DrawAndReadBackWolfLevel|DrawStart)/540/960'
limit_cmd="${pin[*]} $build/bench/LimitBench --benchmark_filter='$limit_filter' ${reps[*]:0:3}"
render_cmd="${pin[*]} $build/bench/RenderBench --benchmark_filter='$render_filter' ${reps[*]:0:3}"
say "core $core: LimitBench (several minutes)"
"${pin[@]}" "$build/bench/LimitBench" --benchmark_filter="$limit_filter" "${reps[@]}" \
  --benchmark_out="$out/limit.json" >&2
say "core $core: RenderBench"
"${pin[@]}" "$build/bench/RenderBench" --benchmark_filter="$render_filter" "${reps[@]}" \
  --benchmark_out="$out/render.json" >&2

# Start-up, against a program that does nothing.
noop="$out/do-nothing"
echo 'int main() { return 0; }' | c++ -O2 -x c++ - -o "$noop"
game="$build/app/wildbeast"
echo '[]' >"$tmp/none.json"
nowhere=http://127.0.0.1:9/ # nothing listens: the lookup fails at once
# Frames back to back (--pace fast): at realtime pace a second frame starts a whole frame time
# (16.7 ms) after the first, by design, which is pacing, not start-up.
first_frame="$game --pace fast --frames 1 --data-dir $tmp/fresh --input $tmp/none.json --ip-lookup-url $nowhere"
# A data dir holding the saved code "CH": made by a run that looks it up (Switzerland asks for no
# consent, so that run goes on to the Menu by itself).
"$game" --debug-geography CH --frames 600 --data-dir "$tmp/saved-template" \
  --input "$tmp/none.json" >"$tmp/template.log" 2>&1
"$game" --print-prefs --data-dir "$tmp/saved-template" | grep -q '"CountryCode":"CH"' ||
  { say "no saved code after a start in Switzerland:"; cat "$tmp/template.log" >&2; exit 1; }
# The Menu is loaded at the end of the frame that decides; the run goes on to its first frame.
to_menu=""
for frames in $(seq 1 120); do
  rm -rf "$tmp/saved" && cp -a "$tmp/saved-template" "$tmp/saved"
  if $game --frames "$frames" --data-dir "$tmp/saved" --input "$tmp/none.json" \
    --ip-lookup-url "$nowhere" 2>&1 | grep -q 'Loading scene "Menu"'; then
    to_menu="$game --pace fast --frames $((frames + 1)) --data-dir $tmp/saved --input $tmp/none.json --ip-lookup-url $nowhere"
    break
  fi
done
[ -n "$to_menu" ] || { say "a start with the saved code never reached the Menu"; exit 1; }
rm -rf "$tmp/fresh" && mkdir "$tmp/fresh"
$first_frame >"$tmp/first.log" 2>&1 || { say "the first-frame run failed:"; cat "$tmp/first.log" >&2; exit 1; }
say "core $core: hyperfine, $runs runs each"
# Each run gets its data dir afresh (the do-nothing process too, so that all pay alike). hyperfine
# times one command after the other, so the runs go in four rounds, which take turns: a change in
# the machine's load falls on every command alike.
fresh="sh -c 'rm -rf $tmp/fresh && mkdir $tmp/fresh'"
rounds=4
rm -f "$out"/startup-*.json
for round in $(seq "$rounds"); do
  "${pin[@]}" hyperfine -N --warmup 2 --runs "$(((runs + rounds - 1) / rounds))" \
    --export-json "$out/startup-$round.json" --prepare "$fresh" --prepare "$fresh" \
    --prepare "sh -c 'rm -rf $tmp/saved && cp -a $tmp/saved-template $tmp/saved'" \
    "$noop" "$first_frame" "$to_menu" >&2
done

python3 - "$out" "$core" "$limit_cmd" "$render_cmd" "$runs" "$noop" "$first_frame" "$to_menu" \
  "$tmp" <<'EOF'
import glob, json, statistics, sys
out, core, limit_cmd, render_cmd, runs, noop, first_frame, to_menu, tmp = sys.argv[1:]

def medians(path):
    found = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("error_occurred"):
            found[b["run_name"]] = {"error": b.get("error_message", "failed")}
        elif b.get("aggregate_name") == "median":
            found[b["run_name"]] = b
    return found

limit = medians(f"{out}/limit.json")
render = medians(f"{out}/render.json")
rows = []

def row(figure, value, goal, met, detail=""):
    rows.append((figure, value, goal, "yes" if met else "**no**", detail))

def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def fmt_ms(t):
    if t >= 1:
        return f"{t:.2f} ms"
    return f"{t * 1e3:.1f} µs" if t >= 1e-3 else f"{t * 1e6:.0f} ns"

# The animated rows carry the same goal for information: the limit does not animate.
for engine, what, informative in (("EngineWolves", "", False),
                                  ("EngineWolvesAnimated", " with the Wolf controller playing", True)):
    for n, goal in ((1, 2.0), (100, 1.25), (10000, 1.25), (100000, 1.25)):
        e, l = limit.get(f"BM_{engine}/{n}", {}), limit.get(f"BM_LimitWolves/{n}", {})
        figure = f"EngineWolves / LimitWolves{what}, N = {n:,}"
        shown = f"(≤ {goal}, informative)" if informative else f"≤ {goal}"
        if "real_time" not in e or "real_time" not in l:
            rows.append((figure, e.get("error") or l.get("error") or "missing", shown, "**no**", ""))
            continue
        r = ms(e) / ms(l)
        met = "yes" if r <= goal else ("no" if informative else "**no**")
        rows.append((figure, f"{r:.2f}", shown, met,
            f"{fmt_ms(ms(e))} / {fmt_ms(ms(l))} a frame; {e.get('allocs/frame', 0):g} allocations; "
            f"positions checked equal within {max(e.get('diff_um', 0), l.get('diff_um', 0)):.1f} µm"))

c = limit.get("BM_CreateWolves/10000", {})
if "real_time" in c:
    held, asked = c["heap/wolf"], c["bytes/wolf"]
    row("Memory per wolf after its first frame", f"{held:.0f} B", "≤ 200 B", held <= 200,
        f"held (heap and pool blocks); {asked:.0f} B asked for, {c['allocs/wolf']:.2f} allocations")
    us = 1e6 / c["items_per_second"]
    row("Creation per wolf", f"{us:.3f} µs", "≤ 0.1 µs", us <= 0.1, "10,000 wolves in a level")
else:
    rows.append(("Memory and creation per wolf", c.get("error", "missing"), "", "**no**", ""))

drawn = [(name.split("/")[0][3:], b["allocs/frame"]) for name, b in sorted(render.items())
         if name.startswith("BM_Draw") and "allocs/frame" in b]
worst = max((a for _, a in drawn), default=float("nan"))
row("Allocations per drawn frame", f"{worst:g}", "0", worst == 0,
    ", ".join(f"{n} {a:g}" for n, a in drawn))
w, f = render.get("BM_DrawWolfLevel/540/960/real_time", {}), \
    render.get("BM_ClearAndResolve/540/960/real_time", {})
if "real_time" in w and "real_time" in f:
    r = ms(w) / ms(f)
    row("Wolf frame / clear and resolve, 540×960, 4× MSAA", f"{r:.2f}", "≤ 2.5", r <= 2.5,
        f"{fmt_ms(ms(w))} / {fmt_ms(ms(f))}; {w.get('label', '')}")
else:
    rows.append(("Wolf frame / clear and resolve", w.get("error") or f.get("error") or "missing",
                 "≤ 2.5", "**no**", ""))

runs_of = {}
for path in sorted(glob.glob(f"{out}/startup-*.json")):
    for r in json.load(open(path))["results"]:
        runs_of.setdefault(r["command"], []).extend(r["times"])
times = {command: statistics.median(t) * 1000 for command, t in runs_of.items()}
runs = len(runs_of[noop])
base = times[noop]
for figure, command, goal in (("Headless first frame / do-nothing process", first_frame, 5),
                              ("Saved code to the Menu / do-nothing process", to_menu, 8)):
    r = times[command] / base
    row(figure, f"{r:.1f}", f"≤ {goal}", r <= goal,
        f"{times[command]:.2f} ms / {base:.2f} ms (medians of {runs} runs)")

print("| Figure | Measured | Goal | Met | Detail |")
print("|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
print()
print(f"Commands (pinned to core {core}; JSON results in {out}/):")
print()
print(f"- `{limit_cmd}`")
print(f"- `{render_cmd}`")
show = lambda s: s.replace(tmp, "$TMP")
print(f"- four rounds of `taskset -c {core} hyperfine -N --warmup 2 --runs {runs // 4} "
      f"--prepare 'fresh $TMP/fresh' '{noop}' '{show(first_frame)}' "
      f"--prepare 'copy of the saved CH data dir to $TMP/saved' '{show(to_menu)}'`, "
      f"`{noop}` being `int main() {{ return 0; }}` built with `c++ -O2`")
EOF
