#!/usr/bin/env bash
# Runs every libFuzzer target of tests/fuzz for SECONDS seconds each (default 60), at most
# FUZZ_JOBS of them at a time (default 6), in a clang build of their own (build-fuzz, or
# FUZZ_BUILD_DIR); FUZZ_TARGETS (names separated by blanks) runs only those. Each target starts
# from its corpus in tests/fuzz/corpus/<target>; what it learns goes to the run folder, never
# into the repository. A run keeps going past a fault: every crash, hang (over 1 s) or broken
# invariant is kept as an input in the run folder, and the script then fails. At the end it
# prints the executions of each target.
set -euo pipefail

seconds=${1:-60}
jobs=${FUZZ_JOBS:-6}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cxx=${FUZZ_CXX:-clang++-14}

if ! command -v "$cxx" >/dev/null; then
    echo "fuzz.sh: $cxx not found (scripts/setup.sh installs clang-14 and libclang-rt-14-dev)" >&2
    exit 2
fi

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENARCH_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzz_all -j "$jobs"

run=$build/fuzz-runs/$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$run"
targets=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
    read -r -a targets <<<"$FUZZ_TARGETS"
else
    for exe in "$build"/tests/fuzz/fuzz_*; do
        targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
    done
fi
echo "Fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time; results in $run"

fuzz_one() {
    local t=$1 dir=$run/$1
    mkdir -p "$dir/learned" "$dir/faults"
    "$build/tests/fuzz/fuzz_$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_funcs=0 \
        -artifact_prefix="$dir/faults/" "$dir/learned" "$root/tests/fuzz/corpus/$t" \
        >"$dir/log" 2>&1 || true
}
export -f fuzz_one
export run build root seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}'

faults=0
printf '%-12s %14s %8s\n' target executions faults
for t in "${targets[@]}"; do
    execs=$(grep -o '^#[0-9]*' "$run/$t/log" | tail -1 | tr -d '#')
    n=$(find "$run/$t/faults" -type f | wc -l)
    faults=$((faults + n))
    printf '%-12s %14s %8s\n' "$t" "${execs:-?}" "$n"
done
if [ "$faults" -ne 0 ]; then
    echo "Faults found: the inputs are in $run/<target>/faults/"
    exit 1
fi
