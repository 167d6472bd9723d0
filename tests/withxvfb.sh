#!/usr/bin/env bash
# Runs a test on an X server of its own, for what only the X11 window system does: keys that
# reach windows as they go, and the like. The server is a virtual one (Xvfb) on a display number it
# picks, gone with the test.
#
#   tests/withxvfb.sh TEST [ARGUMENTS...]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 TEST [ARGUMENTS...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

dir=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

# The server writes its display number once it takes connections.
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
display=
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi

status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
