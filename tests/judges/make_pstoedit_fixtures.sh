#!/usr/bin/env bash
# Makes the third-party import fixtures: from the PostScript programs of tests/data/eps/src,
# pstoedit's ps2ai driver writes the AI files (one operator per line after "%%EndSetup"), its
# plain PostScript driver one file of that other dialect and its HPGL driver a plotter file
# (40 steps per mm, truncated coordinates); hp2xx turns a hand-written plotter file into its own
# HPGL (decimal coordinates). Ghostscript's bbox device measures each program for the manifest.
# Run by hand on Debian with pstoedit, ghostscript and hp2xx; the files it writes are committed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
eps="$here/../data/eps"
hpgl="$here/../data/hpgl"

{
    echo "# file min-x min-y max-x max-y: Ghostscript's bbox of the program in mm, strokes included"
    for ps in "$eps"/src/*.ps; do
        name=$(basename "$ps" .ps)
        pstoedit -f ps2ai "$ps" "$eps/$name.ai" 2>/dev/null
        gs -q -dNOPAUSE -dBATCH -sDEVICE=bbox "$ps" 2>&1 |
            awk -v n="$name.ai" '/^%%HiResBoundingBox:/ {
                printf "%s %.4f %.4f %.4f %.4f\n", n, $2*25.4/72, $3*25.4/72, $4*25.4/72, $5*25.4/72 }'
    done
} > "$eps/manifest.txt"

pstoedit -f ps "$eps/src/lettering.ps" "$eps/lettering-plain.eps" 2>/dev/null
pstoedit -f hpgl "$eps/src/square.ps" "$hpgl/pstoedit-square.plt" 2>/dev/null
hp2xx -q -m hpgl -t -f "$hpgl/hp2xx-arcs.plt" "$hpgl/arcs.plt"
