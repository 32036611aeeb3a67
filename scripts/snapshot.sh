#!/usr/bin/env bash
# Renders the main window offscreen, as it looks after start-up, to a PNG file.
# Usage: bash scripts/snapshot.sh [file.png]   (default: build/mainwin.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/mainwin.png}")"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target test_mainwin
QT_QPA_PLATFORM=offscreen LUMENARCH_SNAPSHOT="$out" ./build/tests/test_mainwin \
    --gtest_filter='MainFormTest.StartsOffscreenWithItsControlsAndPaintsTheView' >/dev/null
echo "$out"
