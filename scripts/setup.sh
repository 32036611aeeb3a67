#!/usr/bin/env bash
# Installs what Lumenarch needs to build, run and test, from Debian 12 packages.
# Packages already present are skipped, so a second run is quick and needs no network.
# Runs as root, or through sudo where it exists; otherwise it says what to run as root.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build git pkg-config
    qt6-base-dev libgl-dev
    libfreetype-dev libfontconfig-dev libssl-dev libboost-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the program's allocator (src/app/HugePageHeap.cpp)
    libjemalloc-dev
    # run: fonts fontconfig offers for the texts (DejaVu's obliques and condensed faces come in
    # the extra package; Liberation stands in for Arial, Times New Roman and Courier New), and
    # Qt's own Czech texts of its standard dialogs
    fontconfig fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-freefont-otf
    qt6-translations-l10n
    # tests: the real window under an X server driven by synthetic key presses and taken as a
    # screenshot, also under a window manager, the judge of printed PDF files and that of written
    # DXF files (tests/judges/dxf_judge.py), and that of written plotter files
    # (tests/support/Hp2xxJudge.h); the locale sources from which the tests make a locale with a
    # decimal comma (tests/support/CommaLocale.h)
    xvfb xauth xdotool imagemagick netpbm poppler-utils python3-ezdxf hp2xx openbox x11-utils
    locales
    # fuzzing (scripts/fuzz.sh): clang with libFuzzer and the sanitizer run-times
    clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# The judges of the file checks in tests/ are unpacked into a cache folder, not installed.
fetch_judges() {
    "$(dirname "$0")/../tests/judges/fetch_rs274.sh" ||
        echo "rs274 (linuxcnc-uspace) not fetched: the G-code checks will be skipped"
}

if [ ${#missing[@]} -eq 0 ]; then
    fetch_judges
    exit 0
fi

install_cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "scripts/setup.sh: these Debian packages are missing: ${missing[*]}" >&2
        echo "Installing them needs root, and this machine has no sudo. Run as root:" >&2
        echo "    su -c 'bash $(cd "$(dirname "$0")" && pwd)/setup.sh'" >&2
        echo "or, as root, the command itself:" >&2
        echo "    $install_cmd" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fetch_judges
