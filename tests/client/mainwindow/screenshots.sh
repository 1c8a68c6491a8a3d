#!/usr/bin/env bash
# Screenshots of the main window at the two screen sizes the shops use, under a virtual display.
#   tests/client/mainwindow/screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
mkdir -p "$out"
bin="$build/tests/client/mainwindow_screenshot"
[ -x "$bin" ] || bin=$(find "$build" -name mainwindow_screenshot -type f -perm -u+x | head -1)
for size in 1366x768 1920x1080; do
    w=${size%x*}
    h=${size#*x}
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" env QT_QPA_PLATFORM=xcb "$bin" "$w" "$h" "$out"
done
ls "$out"
