#!/usr/bin/env bash
# Unpacks LinuxCNC's stand-alone G-code interpreter rs274 (Debian 12's linuxcnc-uspace) and the
# libraries it needs that are not installed into a cache folder, for the tests that check the
# written G-code programs. Nothing is installed into the system. A second run is quick.
#   fetch_rs274.sh [CACHE]   (default: the folder tests/judges/judge_cache_dir.sh names)
set -euo pipefail

cache="${1:-$("$(dirname "$0")/judge_cache_dir.sh")/rs274}"
if [ -x "$cache/root/usr/bin/rs274" ]; then
    exit 0
fi

# The interpreter and every library it loads that a bare Debian 12 may lack.
packages=(linuxcnc-uspace libboost-python1.74.0 libpython3.11 libedit2 libtirpc3 libbsd0 libmd0
          libgssapi-krb5-2 libkrb5-3 libk5crypto3 libkrb5support0 libkeyutils1 libexpat1 libtinfo6)
wanted=(linuxcnc-uspace libboost-python1.74.0)
for p in "${packages[@]:2}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        wanted+=("$p")
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get download "${wanted[@]}" >/dev/null 2>&1; then
    # A fresh system has no package lists yet.
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq >/dev/null
    fi
    apt-get download "${wanted[@]}" >/dev/null
fi
mkdir -p "$work/root"
for deb in ./*.deb; do
    dpkg-deb -x "$deb" "$work/root"
done
mkdir -p "$(dirname "$cache")"
rm -rf "$cache.new"
mkdir -p "$cache.new"
mv "$work/root" "$cache.new/root"
rm -rf "$cache"
mv "$cache.new" "$cache"
echo "rs274 unpacked into $cache"
