#!/usr/bin/env bash
# The folder that holds the unpacked judges of the file checks (one per machine, shared by all
# build folders): LUMENARCH_JUDGE_CACHE when set, /var/cache/lumenarch-judges for root, else the
# user's cache folder.
if [ -n "${LUMENARCH_JUDGE_CACHE:-}" ]; then
    echo "$LUMENARCH_JUDGE_CACHE"
elif [ "$(id -u)" -eq 0 ]; then
    echo /var/cache/lumenarch-judges
else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/lumenarch-judges"
fi
