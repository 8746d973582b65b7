#!/usr/bin/env bash
# The window tests that read the screen's pixels run again as Wayland clients
# (on_wayland.sh; the session that stores nothing has its own CTest entry). Left out here:
# what only an X server has (the icon's X property, xdotool's window search)
# or only X11 allows a client (moving the pointer itself, an outer size that
# includes the frame, tooltips placed on the screen, a key sent while
# another window of ours takes the compositor's focus).
#   window_tests_on_wayland.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(dirname "$0")
# In sanitizer builds the leak check is the X11 run's: Qt's Wayland plugin
# leaves its clipboard and data-device objects to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
run() {  # run PROGRAM [GTEST_FILTER]
  echo "== $(basename "$1") on Wayland"
  "$here/on_wayland.sh" "$build/tests/$1" --gtest_brief=1 ${2:+"--gtest_filter=$2"} || status=1
}
run playback/playback_player_controls_bar_test
run playback/playback_media_player_widget_test
# The pictures at Weston's output scale 2 (QT_SCALE_FACTOR's rows would not fit its output).
KINORU_WAYLAND_SCALE=2 KINORU_EXPECTED_RATIO=2 run mainwindow/mainwindow_hidpi_test 'PicturesOnThisScreen.*'
run mainwindow/mainwindow_form_test \
  'Window.*-Window.CarriesItsDrawnIconOnTheXServer:Window.LongLinesShowTheirWholeNameAsATooltip:Window.LayoutPassFollowsTheWindowSize:Window.EscapeForwardedFromAnotherWindowCountsOnce'
exit "$status"
