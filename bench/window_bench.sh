#!/usr/bin/env bash
# Speed and memory of the window on large inputs, against the engine alone.
# Builds Release and bench_gui, generates the inputs into bench/data/ (kept
# between runs) and prints, for each run, wall time, CPU time (user + system)
# and peak memory from /usr/bin/time -v:
#
#   - the file road: "Import data from file" through the window's handlers
#     (load, import, global split, totals, first paint) on 1,000,000 lines
#     over 500 agents, run alternately with the engine alone on the same file
#     (load, import, global split, totals), and the ratios of the two;
#   - a 100,000-line paste: the text pasted into the import editor, then
#     "Import data from the textbox" through to the first paint.
#
#   bench/window_bench.sh            # 3 alternating runs of each
#   RUNS=5 bench/window_bench.sh
#   BUILD_DIR=/path bench/window_bench.sh
#
# The window draws offscreen (QT_QPA_PLATFORM=offscreen). On a shared machine
# compare the CPU times and the ratios of runs taken one after the other.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
DATA=$ROOT/bench/data
RUNS=${RUNS:-3}
JOBS=${JOBS:-2}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [[ ! -x /usr/bin/time ]]; then
    echo "bench: /usr/bin/time is missing (apt-get install -y time)" >&2
    exit 1
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$BUILD" -j"$JOBS" bench_gui >/dev/null
BENCH=$BUILD/bin/bench_gui

mkdir -p "$DATA"
input() {
    local file=$DATA/lines${1}_agents${2}.txt
    if [[ ! -s $file ]]; then
        echo "generating $file" >&2
        python3 "$ROOT/bench/gen_input.py" "$1" "$2" 1 "$file.tmp"
        mv "$file.tmp" "$file"
    fi
    echo "$file"
}
IN_FILE=$(input 1000000 500)
IN_PASTE=$(input 100000 500)

# once CMD... -> "WALL_SECONDS CPU_SECONDS PEAK_MB"
once() {
    local log
    log=$(mktemp)
    /usr/bin/time -v "$@" >/dev/null 2>"$log" || { cat "$log" >&2; rm -f "$log"; return 1; }
    awk -F': ' '
        /Elapsed \(wall clock\)/ { n = split($2, p, ":"); w = 0; for (k = 1; k <= n; k++) w = w * 60 + p[k] }
        /User time|System time/ { c += $2 }
        /Maximum resident set size/ { m = $2 / 1024 }
        END { printf "%.2f %.2f %.0f\n", w, c, m }' "$log"
    rm -f "$log"
}

printf '%-4s %-22s %8s %8s %8s\n' run measurement "wall s" "cpu s" "peak MB"
for ((i = 1; i <= RUNS; i++)); do
    read -r ew ec em < <(once "$BENCH" engine-file "$IN_FILE")
    read -r ww wc wm < <(once "$BENCH" file "$IN_FILE")
    printf '%-4s %-22s %8s %8s %8s\n' "$i" "engine, 1M file" "$ew" "$ec" "$em"
    printf '%-4s %-22s %8s %8s %8s\n' "$i" "window, 1M file" "$ww" "$wc" "$wm"
    awk -v ew="$ew" -v ec="$ec" -v em="$em" -v ww="$ww" -v wc="$wc" -v wm="$wm" 'BEGIN {
        printf "%-4s %-22s %8.2f %8.2f %8.2f   (goal: within 1.5)\n", "", "window / engine", ww / ew, wc / ec, wm / em }'
    read -r pw pc pm < <(once "$BENCH" paste "$IN_PASTE")
    printf '%-4s %-22s %8s %8s %8s   (goal: under 3 s)\n' "$i" "window, 100k paste" "$pw" "$pc" "$pm"
done

if command -v hyperfine >/dev/null 2>&1; then
    echo
    hyperfine --runs "$RUNS" --style basic \
        -n "engine, 1M file" "$BENCH engine-file $IN_FILE" \
        -n "window, 1M file" "$BENCH file $IN_FILE" \
        -n "window, 100k paste" "$BENCH paste $IN_PASTE"
fi
