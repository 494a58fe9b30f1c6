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
# the page's X window is its outer 500 × 300, the client area 4 pixels in
# from the sides and below the 23 of the top border and caption.
export WIZARD=stereogram-wizard.exe WIZARD_LAUNCHER=wine WINDOW_CLASS=stereogram-wizard.exe
export FRAME_LEFT=4 FRAME_TOP=23 TIMEOUT=${TIMEOUT:-60}
source "$(dirname "$0")/../e2e/x_session.sh"
trap x_session_stop EXIT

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

# One generation through the three pages; the texture ticked on page 1 when
# the argument says so, screenshots taken on the run without it.
# Page 3 through its run: the list (4, 22, 483 × 189 less its edge) shows
# four summary lines, then "Начать" adds the five stages and the elapsed time.
run_on_page3() {
  wait_for_window "Шаг 3: Генерация стереограммы"
  local list_area=(6 24 479 185)
  wait_for_lines "${list_area[@]}" 4
  click 119 250  # "Начать"
  wait_for_lines "${list_area[@]}" 6
}

generate() {
  local texture=$1 result
  # Wine's desktop process keeps the display of the program that started it:
  # the wizard starts once the prefix's other programs, which had none, and
  # the server have ended.
  wineserver -w
  x_session_start "$windows_bin"
  result="$APP/rendered/cup.bmp"

  wait_for_window "Шаг 1: Выбор файлов"
  [ "$WIDTH" = 492 ] && [ "$HEIGHT" = 273 ] || fail "page 1's client area is ${WIDTH} × ${HEIGHT}"
  sleep 0.5
  [ "$texture" = yes ] && click 20 76 || shoot win32-page1.png
  click 119 250  # "Вперёд>"

  wait_for_window "Шаг 2: Настройка стереограммы"
  sleep 0.5
  [ "$texture" = yes ] || shoot win32-page2.png
  click 119 250

  run_on_page3
  [ -s "$result" ] || fail "no result after the run's last line"
  [ "$texture" = yes ] || shoot win32-page3.png

  local options=()
  [ "$texture" = yes ] && options=(--texture "$APP/textures/02.bmp")
  "$linux_bin/stereogram" "${options[@]}" "$APP/deepmaps/cup.bmp" "$WORK/cli.bmp" >/dev/null ||
    fail "the Linux command line failed"
  cmp -s "$result" "$WORK/cli.bmp" || fail "the result with texture=$texture differs from the command line's"

  click 451 250  # "Отмена"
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
  click 100 182  # the result's name, emptied
  xdotool key ctrl+a BackSpace
  click 119 250  # "Вперёд>"
  wait_for_window "Ошибка!"
  wait_for_window "Шаг 1: Выбор файлов"
  click 451 250  # "Отмена"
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
  click 119 250  # "Вперёд>"
  wait_for_window "Шаг 2: Настройка стереограммы"
  wait_for_keyboard
  sleep 0.5
  xdotool key --delay 100 Tab Tab Tab Tab space shift+Tab space space space
  sleep 0.5
  click 119 250
  run_on_page3
  "$linux_bin/stereogram" --quality 40 "$APP/deepmaps/cup.bmp" "$WORK/cli.bmp" >/dev/null ||
    fail "the Linux command line failed"
  cmp -s "$APP/rendered/cup.bmp" "$WORK/cli.bmp" || fail "the quality set by the keyboard is not 40"
  click 451 250  # "Отмена"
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
