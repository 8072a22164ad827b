#!/usr/bin/env bash
# Builds the app with its command-line tools (the UDP sender and listener, the decoder) into build/release and
# starts the app; arguments go to the app.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target velkor velkor_udp_send velkor_udp_listen velkor-decode
exec "$root/build/release/main/velkor" "$@"
