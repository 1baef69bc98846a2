#!/usr/bin/env bash
# Makes the app's intro movie and menu music from our own sources; run it from the repository's root.
# The intro: the splash picture rising out of black over three seconds, with a soft chord that swells and fades.
# The menu music: the sample drama's lamplight theme.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rsvg-convert --width 540 --height 960 --output "$work/splash.png" Custom/res/splash.svg
# A C major chord of three sine tones under one slow swell.
ffmpeg -v error -y \
    -loop 1 -framerate 24 -t 3.5 -i "$work/splash.png" \
    -f lavfi -t 3.5 -i "sine=frequency=261.63:sample_rate=48000" \
    -f lavfi -t 3.5 -i "sine=frequency=329.63:sample_rate=48000" \
    -f lavfi -t 3.5 -i "sine=frequency=392.00:sample_rate=48000" \
    -filter_complex "[0:v]fade=t=in:st=0:d=1.2,fade=t=out:st=3.0:d=0.5,format=yuv420p[v];\
[1:a][2:a][3:a]amix=inputs=3,volume=0.5,afade=t=in:st=0:d=1.2,afade=t=out:st=2.4:d=1.1[a]" \
    -map "[v]" -map "[a]" -c:v libx264 -crf 28 -preset slow -c:a aac -b:a 64k -movflags +faststart \
    Custom/introMovie.mp4
cp ../sample/assets/music/lamplight.ogg Custom/bgmMainMenu.ogg
