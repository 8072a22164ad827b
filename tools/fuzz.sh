#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each for a few seconds (FUZZ_SECONDS, default 5). A target fuzz_<name> is seeded from the
# golden datagrams in tests/decoders/golden/<name>/ when that folder exists.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-5}
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVELKOR_PURE_ONLY=ON -DVELKOR_FUZZ=ON -DVELKOR_SANITIZE=address,undefined -DVELKOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target velkor_fuzz

for target in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$root/tests/decoders/golden/$name" ] && seeds+=("$root/tests/decoders/golden/$name")
    echo "fuzz_$name: ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -artifact_prefix="$build/$name-" \
        "$corpus" "${seeds[@]}" >"$build/fuzz_$name.log" 2>&1 || {
        tail -n 60 "$build/fuzz_$name.log"
        echo "fuzz_$name failed; the input that failed is in $build/$name-*" >&2
        exit 1
    }
done
