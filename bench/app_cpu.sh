#!/usr/bin/env bash
# The whole app's CPU share while a game streams to it: starts the app (offscreen unless QT_QPA_PLATFORM says
# otherwise) with F1 2016 picked, plays a 60 Hz F1 2016 stream of a car on the move over loopback for a while and
# prints the app's CPU time over that time as a percentage of one core.
#
#   bench/app_cpu.sh [build directory, default build/release] [seconds, default 20] [rate, default 60]
#
# Needs the targets velkor_bench_app_run and velkor_udp_send of a Release build. VELKOR_APP_ARGS passes options to
# the app (--no-layer: without the frame layer; --pool n: threads of Qt's global pool).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-20}
rate=${3:-60}
runner=$build/bench/velkor_bench_app_run
sender=$build/tools/udp/velkor_udp_send
for exe in "$runner" "$sender"; do
    [[ -x $exe ]] || { echo "missing $exe (cmake --build $build --target velkor_bench_app_run velkor_udp_send)" >&2; exit 2; }
done

work=$(mktemp -d)
app_pid=""
send_pid=""
cleanup() {
    [[ -n $send_pid ]] && kill "$send_pid" 2>/dev/null || true
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export HOME=$work/home XDG_DATA_HOME=$work/home/share XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
mkdir -p "$HOME"
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
count=$(( (seconds + 10) * ${rate%.*} ))
"$runner" --write-stream "$work/moving.bin" --count "$count" 2>/dev/null

"$runner" --port "$port" ${VELKOR_APP_ARGS:-} >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 100); do
    grep -q "listening on" "$work/app.log" && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; exit 1; }
    sleep 0.1
done
grep -q "listening on" "$work/app.log" || { echo "the app did not reach the menu" >&2; exit 1; }
sleep 3 # the menu's selection delays

"$sender" -p "$port" -r "$rate" -s "$work/moving.bin" >/dev/null &
send_pid=$!
sleep 3 # hand-over to the vehicle page, first paints
grep -q "scene vehiclePage" "$work/app.log" || sleep 2

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
start_cpu=$(cpu)
start_time=$(date +%s.%N)
sleep "$seconds"
end_cpu=$(cpu)
end_time=$(date +%s.%N)
scene=$(grep '^scene' "$work/app.log" | tail -n 1)
[[ -n ${VELKOR_APP_LOG:-} ]] && cp "$work/app.log" "$VELKOR_APP_LOG"
python3 - "$start_cpu" "$end_cpu" "$start_time" "$end_time" "$ticks" "$rate" "$scene" <<'PY'
import sys
c0, c1, t0, t1, hz, rate = (float(v) for v in sys.argv[1:7])
share = (c1 - c0) / hz / (t1 - t0) * 100
print(f"app CPU {share:.1f} % of one core over {t1 - t0:.1f} s at {rate:g} Hz ({sys.argv[7]})")
PY
