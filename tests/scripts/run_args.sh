#!/usr/bin/env bash
# run_args.sh RUN_SH: scripts/run.sh moves to the project folder before it starts the program, so
# a drawing it is given by a name relative to where the user stands must reach the program as
# that very file. run.sh runs here in a copy of its folder, with setup, cmake and the program
# stood in for (the program writes the parameters it got); it is started from another folder.
set -euo pipefail
run_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/project/scripts" "$work/project/build/src/app" "$work/bin" "$work/user/jobs"
cp "$run_sh" "$work/project/scripts/run.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/project/scripts/setup.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/bin/cmake"
printf '#!/usr/bin/env bash\nfor p in "$@"; do echo "$p"; done >"%s/params"\n' "$work" \
    >"$work/project/build/src/app/lumenarch"
chmod +x "$work/bin/cmake" "$work/project/build/src/app/lumenarch"
: >"$work/user/jobs/Díl 1.mdf"

cd "$work/user"
PATH="$work/bin:$PATH" bash "$work/project/scripts/run.sh" "jobs/Díl 1.mdf"
want="$work/user/jobs/Díl 1.mdf"
got=$(cat "$work/params")
if [ "$got" != "$want" ]; then
    echo "FAIL: the program got \"$got\", not \"$want\""
    exit 1
fi
# A parameter that names no file (the debug switch) reaches the program as it was typed.
PATH="$work/bin:$PATH" bash "$work/project/scripts/run.sh" debug
got=$(cat "$work/params")
if [ "$got" != "debug" ]; then
    echo "FAIL: the program got \"$got\", not \"debug\""
    exit 1
fi
# The README's own command gives none.
PATH="$work/bin:$PATH" bash "$work/project/scripts/run.sh"
if [ -s "$work/params" ]; then
    echo "FAIL: the program got \"$(cat "$work/params")\" without a parameter"
    exit 1
fi
echo "PASS"
