#!/usr/bin/env bash
# Sets up, builds and starts Lumenarch.
set -euo pipefail
# A drawing is named from where the user stands; the script then moves to the project folder.
params=()
for p in "$@"; do
    if [ -e "$p" ]; then
        params+=("$(realpath -- "$p")")
    else
        params+=("$p")
    fi
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lumenarch
exec ./build/src/app/lumenarch "${params[@]}"
