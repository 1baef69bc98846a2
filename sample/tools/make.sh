#!/bin/sh
# Remakes the sample's pictures, figures, sounds and video. The results are committed, so the build never runs this.
# Needs python3, rsvg-convert, ffmpeg, sox and espeak-ng. Name scripts to run only those: ./make.sh figures props
set -eu
cd "$(dirname "$0")"
[ $# -gt 0 ] || set -- figures seascape interiors props posters sound video
for script in "$@"; do
    python3 -B "$script.py"
done
