#!/usr/bin/env bash
# Builds the app and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target velkor
exec "$root/build/release/main/velkor" "$@"
