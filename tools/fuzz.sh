#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each for a few seconds (FUZZ_SECONDS, default 5), printing each target's executions per second.
# A target fuzz_<name> is seeded from the golden datagrams in tests/decoders/golden/<name>/ when that
# folder exists; fuzz_receive (the whole receive routing, which needs Qt) from all of them, each behind
# the byte of its interface code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-5}
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVELKOR_FUZZ=ON -DVELKOR_PURE_ONLY=OFF -DVELKOR_SANITIZE=address,undefined -DVELKOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-8}" --target velkor_fuzz

# Lighter allocation bookkeeping (short allocation stacks, no fill of new blocks, a smaller quarantine): the
# companion targets allocate for every JSON value. Errors are still caught and reported with their stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=2:max_malloc_fill_size=0:quarantine_size_mb=32}

# fuzz_receive's seeds: every golden datagram and every golden message, behind its interface code.
receive_seeds="$build/seeds/receive"
rm -rf "$receive_seeds"
mkdir -p "$receive_seeds"
declare -A codes=([f12016]=1 [r3e]=2 [ac]=3 [rf2]=4 [ir]=5 [ams]=6 [f12017]=7 [pcars2]=8 [pcars2sm]=9 [pcars]=10
    [f12018]=11 [fm7]=12)
for game in "${!codes[@]}"; do
    dir="$root/tests/decoders/golden/$game"
    [ -d "$dir" ] || continue
    code=$(printf '\\x%02x' "${codes[$game]}")
    n=0
    for file in "$dir"/*; do
        [ -f "$file" ] || continue
        if [[ $file == *.jsonl ]]; then
            while IFS= read -r line; do
                [ -n "$line" ] || continue
                { printf "$code"; printf '%s' "$line"; } >"$receive_seeds/$game-$((n++))"
            done <"$file"
        else
            { printf "$code"; cat "$file"; } >"$receive_seeds/$game-$((n++))"
        fi
    done
done

summary=()
for target in "$build"/tests/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    options=()
    [ -d "$root/tests/decoders/golden/$name" ] && seeds+=("$root/tests/decoders/golden/$name")
    case $name in
    # A companion message is at most a few hundred bytes: one or two to an input. The decoders keep their state
    # across inputs, so libFuzzer's leak check after inputs that allocate would run on most of them; leaks are
    # still reported by LeakSanitizer when each run ends.
    r3e | ac | rf2 | ams | pcars2sm | ir) options+=(-max_len=1024 -detect_leaks=0) ;;
    receive)
        seeds+=("$receive_seeds")
        options+=(-max_len=2048)
        ;;
    esac
    echo "fuzz_$name: ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -artifact_prefix="$build/$name-" \
        "${options[@]}" "$corpus" "${seeds[@]}" >"$build/fuzz_$name.log" 2>&1 || {
        tail -n 60 "$build/fuzz_$name.log"
        echo "fuzz_$name failed; the input that failed is in $build/$name-*" >&2
        exit 1
    }
    # libFuzzer's last status line carries the run's executions per second.
    rate=$(grep -o 'exec/s: [0-9]*' "$build/fuzz_$name.log" | tail -n 1 | cut -d' ' -f2)
    echo "fuzz_$name: ${rate:-?} executions/s"
    summary+=("$(printf '%-20s %8s exec/s' "fuzz_$name" "${rate:-?}")")
done
printf '%s\n' "${summary[@]}"
