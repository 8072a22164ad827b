#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says, builds everything and runs every test headless;
# then the Qt-free libraries again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzz run of
# every decoder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Formatting: a file that clang-format would change fails the run (clang-format -i fixes it).
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z '*.h' '*.cpp' | (cd "$root" && xargs -0 clang-format --dry-run --Werror)
else
    find "$root" -path "$root/build" -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0 |
        xargs -0 clang-format --dry-run --Werror
fi

cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build/test" -j "$jobs"
ctest --test-dir "$root/build/test" -j "$jobs" --output-on-failure

cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKOR_PURE_ONLY=ON \
    -DVELKOR_SANITIZE=address,undefined >/dev/null
cmake --build "$root/build/sanitize" -j "$jobs"
ctest --test-dir "$root/build/sanitize" -j "$jobs" --output-on-failure

# A short bounded fuzz run of every decoder target.
"$root/tools/fuzz.sh"
