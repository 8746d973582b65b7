#!/usr/bin/env bash
# The window tests that read the screen's pixels, and those that drive the real
# dialogs (open-file dialog, folder browser, properties window, About box,
# message boxes), run again as Wayland clients, each program under a compositor
# of its own (on_wayland.sh; the session that stores nothing has its own CTest
# entry). On Weston all of them; on the compositors of the usual desktops
# (mutter, KWin, sway) those of the picture, the controls bar, full screen and
# the display sizes. Left out here:
# what only an X server has (the icon's X property, xdotool's window search)
# or only X11 allows a client (moving the pointer itself: a tip brought up by
# a pointer the compositor does not have goes at once, so the long line's tip
# is checked here with the real pointer; an outer size that includes the
# frame; a window raised by the program: Weston offers no xdg_activation_v1,
# and xdg-shell has no raise).
# Exits 77 when the compositor cannot run on this machine (the reason printed).
#   window_tests_on_wayland.sh BUILD_DIR [weston|mutter|kwin|sway]
set -euo pipefail
build=$1
compositor=${2:-weston}
here=$(dirname "$0")
# In sanitizer builds the leak check is the X11 run's: Qt's Wayland plugin
# leaves its clipboard and data-device objects to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export KINORU_WAYLAND_COMPOSITOR=$compositor
status=0
run() {  # run PROGRAM [GTEST_FILTER]
  echo "== $(basename "$1") on $compositor"
  local result=0
  "$here/on_wayland.sh" "$build/tests/$1" --gtest_brief=1 ${2:+"--gtest_filter=$2"} || result=$?
  # The compositor cannot run here: the rest would not either.
  [ "$result" -eq 77 ] && exit 77
  [ "$result" -eq 0 ] || status=1
}

# The display sizes as the screen shows them, the clip's grey included.
run playback/playback_picture_size_test 'PictureSizeTest.APictureLargerThanTheAreaShowsWholeAtEveryWindowedSize'
# Elsewhere than on Weston, those of the picture, the controls bar, full
# screen and the display sizes alone; not the count of the bar's paints, which
# reads no pixels (on mutter a repaint of the whole bar now and then falls in it).
if [ "$compositor" != weston ]; then
  run playback/playback_player_controls_bar_test -ControlsBar.RepaintsOnlyWhatAPositionChangeMovesOnTheScreen
  picture=(VideoPlayingIsReportedWhileAPictureMoves UnplayableFileShowsItsMessageAndTheNextFilePlays
    FileGivenBeforeTheWindowIsShownPlaysWithItsPicture PictureIsOpaqueAndExactInTheWindowsBuffer
    WindowedSizesDrawThePictureAtTheirScaleCentred FullScreenFillsTheScreenAndEscapeReturns
    FullScreenAndBackKeepTheWindowsSizeTripAfterTrip)
  run playback/playback_media_player_widget_test "$(printf 'MediaPlayerWidgetTest.%s:' "${picture[@]}")"
  run playback/playback_controls_bar_widths_test
  run mainwindow/mainwindow_window_choices_test
  exit "$status"
fi

run playback/playback_player_controls_bar_test
run playback/playback_media_player_widget_test
run playback/playback_controls_bar_widths_test
# Drops on the picture, its menu, the speed keys, the chosen sizes and the splitter's bound.
run mainwindow/mainwindow_window_choices_test
# The pictures at Weston's output scale 2 (QT_SCALE_FACTOR's rows would not fit its output).
KINORU_WAYLAND_SCALE=2 KINORU_EXPECTED_RATIO=2 run mainwindow/mainwindow_hidpi_test 'PicturesOnThisScreen.*'
for form_test in parts commands keys layout list picture_area; do
  run "mainwindow/mainwindow_form_${form_test}_test" \
    'Window.*-Window.CarriesItsDrawnIconOnTheXServer:Window.LongLinesShowTheirWholeNameAsATooltip:Window.LayoutPassFollowsTheWindowSize'
done
run platform/platform_common_dialog_test
run platform/platform_shell32_folders_test
run platform/platform_desktop_shell_layer_test
run shell/shell_properties_test
run shell/shell_desktop_test '-DesktopServicesTest.PropertiesOfAFileAlreadyShownRaiseItsWindow'
# The margin's pixels are read by the X11 run: on Weston that read finds no window.
run acceptance/acceptance_splitter_grip_test '-SplitterGripTest.TheMarginShowsTheArrowAndDrawsNothing'
exit "$status"
