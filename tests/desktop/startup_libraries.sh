#!/usr/bin/env bash
# Runs the main menu of jellyrun in a window on a virtual X display for a second (the sound
# device opened, the music playing) and checks from the dynamic linker's own log that the start
# loaded none of the libraries it does not need: libcurl waits for the first web request, and
# neither SDL2_image nor SDL2_mixer (with the formats they bring: MIDI, trackers, TIFF, WebP, JPEG)
# is used at all, since pictures are PNG files for libpng and sounds WAV files for SDL itself.
# usage: startup_libraries.sh JELLYRUN
set -euo pipefail
program=$1
work=$(mktemp -d)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan-window.supp"
trap 'rm -rf "$work"' EXIT

# Only the program's own linker writes the log, not the display server's.
"$(dirname "$0")/../../scripts/with-display.sh" env LD_DEBUG=files LD_DEBUG_OUTPUT="$work/linker" \
    timeout -s KILL 60 "$program" --window 640x960 --frames 60 --data "$work/data" \
    >/dev/null 2>"$work/errors" || {
    echo "jellyrun did not run its frames (status $?)" >&2
    cat "$work/errors" >&2
    exit 1
}
loaded=$(cat "$work/linker".* | grep -o 'file=[^ ]*' | sed 's|file=.*/||; s|file=||' | sort -u)
# The log names what was loaded, or the checks below would pass on an empty one.
grep -q '^libSDL2-2.0.so' <<<"$loaded" || { echo "no linker log of jellyrun's libraries" >&2; exit 1; }
status=0
for library in libcurl libSDL2_image-2.0 libSDL2_mixer-2.0 libfluidsynth libmodplug libtiff \
    libwebp libjpeg; do
    if grep -q "^$library\." <<<"$loaded"; then
        echo "the start loaded $library" >&2
        status=1
    fi
done
exit "$status"
