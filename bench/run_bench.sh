#!/usr/bin/env bash
# Speed and memory of quorvane-split. Builds Release, generates the inputs
# into bench/data/ (kept between runs) and prints a table of figures.
#
#   bench/run_bench.sh            # all measurements
#   RUNS=5 bench/run_bench.sh     # runs per measurement (best wall time kept)
#   BUILD_DIR=/path bench/run_bench.sh
#
# Needs: cmake, ninja, g++, qt6-base-dev, python3, /usr/bin/time (package
# "time"); hyperfine is used when installed.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
DATA=$ROOT/bench/data
RUNS=${RUNS:-3}
JOBS=${JOBS:-2}

if [[ ! -x /usr/bin/time ]]; then
    echo "bench: /usr/bin/time is missing (apt-get install -y time)" >&2
    exit 1
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$BUILD" -j"$JOBS" quorvane-split bench_xls >/dev/null
TOOL=$BUILD/bin/quorvane-split
BENCH_XLS=$BUILD/bin/bench_xls

mkdir -p "$DATA"
SETTINGS=$DATA/defaults.ini          # never created: every default applies

# input LINES AGENTS -> path of the generated file
input() {
    local file=$DATA/lines${1}_agents${2}.txt
    if [[ ! -s $file ]]; then
        echo "generating $file" >&2
        python3 "$ROOT/bench/gen_input.py" "$1" "$2" 1 "$file.tmp"
        mv "$file.tmp" "$file"
    fi
    echo "$file"
}

# measure CMD... -> "WALL_SECONDS MAX_RSS_MB CPU_SECONDS": best wall time of
# $RUNS runs with the CPU time (user + system) of that run, highest peak
# memory. On a shared machine the CPU time is the steadier figure.
measure() {
    local best="" cpu="" rss=0 log wall kb used
    log=$(mktemp)
    for ((i = 0; i < RUNS; i++)); do
        /usr/bin/time -v "$@" >/dev/null 2>"$log" || { cat "$log" >&2; rm -f "$log"; return 1; }
        wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
                   n = split($2, p, ":"); s = 0
                   for (k = 1; k <= n; k++) s = s * 60 + p[k]
                   print s }' "$log")
        used=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$log")
        kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")
        if [[ -z $best ]] || awk "BEGIN { exit !($wall < $best) }"; then best=$wall; cpu=$used; fi
        if ((kb > rss)); then rss=$kb; fi
    done
    rm -f "$log"
    awk -v w="$best" -v k="$rss" -v c="$cpu" 'BEGIN { printf "%.2f %.0f %.2f\n", w, k / 1024, c }'
}

ROWS=()
# row LABEL WALL PEAK CPU NOTE
row() { ROWS+=("$(printf '%-46s %8s %8s %8s  %s' "$1" "$2" "$3" "$4" "$5")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

IN_1M_1K=$(input 1000000 1000)
IN_1M_10=$(input 1000000 10)
IN_1M_10K=$(input 1000000 10000)
IN_100K_1K=$(input 100000 1000)
IN_XLS=$(input 65532 50)           # 65,532 lines + 3 = 65,535 grid rows

echo "measuring (best of $RUNS runs each)..." >&2
read -r t_a m_a c_a < <(measure "$TOOL" --settings "$SETTINGS" --format totals "$IN_1M_1K")
read -r t_awk m_awk c_awk < <(measure awk -f "$ROOT/bench/baseline.awk" "$IN_1M_1K")
read -r t_10 m_10 c_10 < <(measure "$TOOL" --settings "$SETTINGS" --format totals "$IN_1M_10")
read -r t_10k m_10k c_10k < <(measure "$TOOL" --settings "$SETTINGS" --format totals "$IN_1M_10K")
read -r t_100k m_100k c_100k < <(measure "$TOOL" --settings "$SETTINGS" --format totals "$IN_100K_1K")
read -r t_xls m_xls c_xls < <(measure "$TOOL" --settings "$SETTINGS" -o "$DATA/out.xls" "$IN_XLS")
xls_ms=$("$BENCH_XLS" "$IN_XLS" "$DATA/out.xls" 5 | awk '/^xls write/ { print $3 }')
rm -f "$DATA/out.xls"

pass() { awk "BEGIN { exit !($1) }" && echo ok || echo MISSED; }

row "measurement" "wall s" "peak MB" "cpu s" "goal"
row "(a) 1M lines, 1,000 agents, --format totals" "$t_a" "$m_a" "$c_a" \
    "<= 1.5 s, <= 800 MB: $(pass "$t_a <= 1.5 && $m_a <= 800")"
row "    awk baseline, same input" "$t_awk" "$m_awk" "$c_awk" "tool / awk: wall $(ratio "$t_a" "$t_awk"), cpu $(ratio "$c_a" "$c_awk")"
row "(b) 1M lines, 10 agents" "$t_10" "$m_10" "$c_10" ""
row "    1M lines, 10,000 agents" "$t_10k" "$m_10k" "$c_10k" \
    "10k / 10: wall $(ratio "$t_10k" "$t_10"), cpu $(ratio "$c_10k" "$c_10") (within 1.3x)"
row "(c) 100k lines, 1,000 agents" "$t_100k" "$m_100k" "$c_100k" "1M / 100k: wall $(ratio "$t_a" "$t_100k"), cpu $(ratio "$c_a" "$c_100k") (about 10)"
row "(d) 65,535-row grid, 50 agents: tool to .xls" "$t_xls" "$m_xls" "$c_xls" "import + split + write"
row "    writing the .xls alone (bench_xls)" "$(awk -v v="$xls_ms" 'BEGIN { printf "%.3f", v / 1000 }')" "" "" \
    "<= 1 s: $(pass "$xls_ms <= 1000")"

echo
printf '%s\n' "${ROWS[@]}"

if command -v hyperfine >/dev/null 2>&1; then
    echo
    hyperfine --warmup 1 --runs "$RUNS" --style basic \
        -n "1M/1k totals" "$TOOL --settings $SETTINGS --format totals $IN_1M_1K" \
        -n "1M/10 totals" "$TOOL --settings $SETTINGS --format totals $IN_1M_10" \
        -n "1M/10k totals" "$TOOL --settings $SETTINGS --format totals $IN_1M_10K" \
        -n "100k/1k totals" "$TOOL --settings $SETTINGS --format totals $IN_100K_1K" \
        -n "awk baseline" "awk -f $ROOT/bench/baseline.awk $IN_1M_1K"
fi
