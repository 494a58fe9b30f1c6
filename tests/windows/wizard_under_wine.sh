#!/usr/bin/env bash
# The Win32 wizard in real windows under Wine and Xvfb, driven with xdotool
# through the three pages, once without and once with the texture, each a
# fresh start from a folder that is not the program's own: the saved result
# must equal the Linux command line's for the same inputs, and "Отмена" with
# Enter on the exit question must end the program; then the keyboard alone
# under openbox sets the quality; last, the program ends with page 1's error
# box open.
#   wizard_under_wine.sh WINDOWS_BIN LINUX_BIN [SHOTS_DIR]
# WINDOWS_BIN holds stereogram-wizard.exe, deepmaps/ and textures/; LINUX_BIN
# the Linux build's stereogram. SHOTS_DIR, when given, gets screenshots of
# the three pages (win32-page1.png …). WINEPREFIX names the prefix that the
# run has booted.
set -euo pipefail
windows_bin=$(cd "${1:?usage: wizard_under_wine.sh WINDOWS_BIN LINUX_BIN [SHOTS_DIR]}" && pwd)
linux_bin=$(cd "${2:?}" && pwd)
shots=${3:-}
[ -z "$shots" ] || { mkdir -p "$shots" && shots=$(cd "$shots" && pwd); }

# The prefix has Wine draw the frames itself (tests/windows/wine_prefix.sh):
# the page's X window is its outer 500 × 300, the form's Width × Height. The
# frame is Wine's: wine-8.0 (Debian 8.0~repack-4) draws 4 pixels at the sides
# and the bottom and 23 at the top, border and caption, as measure_frame
# found on page 1. The clicks below are client coordinates moved by that,
# the controls' places those of the Linux build's print_page_layout.
export WIZARD=stereogram-wizard.exe WIZARD_LAUNCHER=wine WINDOW_CLASS=stereogram-wizard.exe
export FRAME_LEFT=4 FRAME_TOP=23 TIMEOUT=${TIMEOUT:-60} E2E_TOOLS=$linux_bin
source "$(dirname "$0")/../e2e/x_session.sh"
trap x_session_stop EXIT

# The colours of a part of a picture, a pixel a line: "x y RRGGBB".
pixels() { convert "$1" -crop "$2" +repage -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\):.*#\([0-9A-F]\{6\}\).*/\1 \2 \3/p'; }

# Where page 1's client area starts in its X window, as "LEFT TOP", from the
# edge of the button "Выбрать" of the depth map: below the caption, the first
# pixel of a column through the button that is not the page's face is its
# top; left along its middle, the last one that is not the face is its left
# side.
measure_frame() {
  place_of SelectDMButton
  local picture=$1 column=$((PLACE[0] + PLACE[2] / 2)) top face left
  read -r top face < <(pixels "$picture" "1x200+$column+0" | awk '
    { colour[$2] = $3; rows = $2 + 1 }
    END {
      y = 10; caption = colour[y]
      while (y < rows && colour[y] == caption) y++
      face = colour[y]
      while (y < rows && colour[y] == face) y++
      print y, face
    }')
  left=$(pixels "$picture" "$((column + 1))x1+0+$((top + 12))" | awk -v column="$column" -v face="$face" '
    { colour[$1] = $3 }
    END {
      x = column
      while (x > 0 && colour[x - 1] != face) x--
      print x
    }')
  echo "$((left - PLACE[0])) $((top - PLACE[1]))"
}

# The page's outer size is the program's; the frame inside it is Wine's, and
# one of another size than the clicks are made for skips the test (exit 77)
# with what it is: the clicks would miss.
expect_page_and_frame() {
  local outer frame i
  outer=$("$x_window" place "$WIN" | awk '{ print $3 "x" $4 }')
  [ "$outer" = 500x300 ] || fail "page 1 is $outer, not 500x300"
  for ((i = 0; i < timeout_s * 10; i++)); do
    xwd -silent -id "$WIN" >"$WORK/frame.xwd"
    frame=$(measure_frame "$WORK/frame.xwd")
    [ "$frame" = "$FRAME_LEFT $FRAME_TOP" ] && return 0
    sleep 0.1  # not painted yet, or another frame
  done
  echo "SKIP: $(wine --version) draws page 1's frame with its client area at ($frame) in the window," \
    "not at ($FRAME_LEFT $FRAME_TOP) as wine-8.0 did, for which the clicks are made"
  exit 77
}

# A page is shown before all its controls have painted: the screenshot is
# taken once the window is mostly its light face, not the black of unpainted
# parts.
shoot() {
  [ -n "$shots" ] || return 0
  local i
  for ((i = 0; i < timeout_s * 10; i++)); do
    xwd -silent -id "$WIN" >"$WORK/shot.xwd"
    [ "$(convert "$WORK/shot.xwd" -colorspace gray -format '%[fx:mean > 0.8]' info:)" = 1 ] && break
    sleep 0.1
  done
  convert "$WORK/shot.xwd" "$shots/$1"
}

# Page 3 through its run: the list shows four summary lines, then "Начать"
# adds the five stages and the elapsed time.
run_on_page3() {
  wait_for_window "Шаг 3: Генерация стереограммы"
  wait_for_lines_in ListBox1 4
  click_on StartButton
  wait_for_lines_in ListBox1 6
}

# One generation through the three pages; the texture ticked on page 1 when
# the argument says so, screenshots taken on the run without it.

generate() {
  local texture=$1 result
  # Wine's desktop process keeps the display of the program that started it:
  # the wizard starts once the prefix's other programs, which had none, and
  # the server have ended.
  wineserver -w
  x_session_start "$windows_bin"
  result="$APP/rendered/cup.bmp"

  wait_for_window "Шаг 1: Выбор файлов"
  expect_page_and_frame
  sleep 0.5
  [ "$texture" = yes ] && click_on UsingTextureCheckBox || shoot win32-page1.png
  click_on NextButton

  wait_for_window "Шаг 2: Настройка стереограммы"
  sleep 0.5
  [ "$texture" = yes ] || shoot win32-page2.png
  click_on NextButton

  run_on_page3
  [ -s "$result" ] || fail "no result after the run's last line"
  [ "$texture" = yes ] || shoot win32-page3.png

  local options=()
  [ "$texture" = yes ] && options=(--texture "$APP/textures/02.bmp")
  "$linux_bin/stereogram" "${options[@]}" "$APP/deepmaps/cup.bmp" "$WORK/cli.bmp" >/dev/null ||
    fail "the Linux command line failed"
  cmp -s "$result" "$WORK/cli.bmp" || fail "the result with texture=$texture differs from the command line's"

  click_on CancelButton
  wait_for_window "Confirm"
  xdotool key Return
  wait_for_exit
  echo "ok: texture=$texture, the result equals the command line's, and Enter on the exit question ended the program"
  x_session_stop
}

# Page 1's error box has no owner: page 1 stays usable under it, and Yes on
# the exit question asked from there ends the program, the box's loop too.
quit_under_error_box() {
  wineserver -w
  x_session_start "$windows_bin"
  wait_for_window "Шаг 1: Выбор файлов"
  sleep 0.5
  click_on ResultFileName  # emptied
  xdotool key ctrl+a BackSpace
  click_on NextButton
  wait_for_window "Ошибка!"
  wait_for_window "Шаг 1: Выбор файлов"
  click_on CancelButton
  wait_for_window "Confirm"
  xdotool key Return
  wait_for_exit
  echo "ok: Yes on the exit question ended the program with page 1's error box open"
  x_session_stop
}

# The keyboard alone, under a window manager (Wine's windows take the
# keyboard only from one): on page 2 from "Отмена", "<Назад", "Вперёд>", the
# track bar, "+15" ("-15" is disabled at 10): 25; back to "-15": 10, and
# "-15" disables itself, passing the focus on to "+15", which Space presses
# twice: 40. The result is the command line's at that quality.
keyboard() {
  wineserver -w
  WINDOW_MANAGER=openbox
  x_session_start "$windows_bin"
  wait_for_window "Шаг 1: Выбор файлов"
  sleep 0.5
  click_on NextButton
  wait_for_window "Шаг 2: Настройка стереограммы"
  wait_for_keyboard
  sleep 0.5
  xdotool key --delay 100 Tab Tab Tab Tab space shift+Tab space space space
  sleep 0.5
  click_on NextButton
  run_on_page3
  "$linux_bin/stereogram" --quality 40 "$APP/deepmaps/cup.bmp" "$WORK/cli.bmp" >/dev/null ||
    fail "the Linux command line failed"
  cmp -s "$APP/rendered/cup.bmp" "$WORK/cli.bmp" || fail "the quality set by the keyboard is not 40"
  click_on CancelButton
  wait_for_window "Confirm"
  xdotool key Return
  wait_for_exit
  echo "ok: the keyboard set quality 40, the focus passing from \"-15\" to \"+15\" as \"-15\" disabled itself"
  x_session_stop
  WINDOW_MANAGER=""
}

generate no
generate yes
keyboard
quit_under_error_box
echo "1 passed, 0 failed"
