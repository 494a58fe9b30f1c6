#!/usr/bin/env bash
# Screenshots of the wizard under a private Xvfb, each cropped to its window
# (with its frame when WINDOW_MANAGER, e.g. openbox, runs): page 1 with the
# texture ticked, the open and the save dialog and the save dialog's question,
# page 2 with the quality moved,
# page 3 after a run, the exit question and page 1's error box.
#
# usage: [WINDOW_MANAGER=openbox] tools/screenshots.sh [BIN_DIR [OUT_DIR]]
#   BIN_DIR defaults to build/bin, OUT_DIR to docs/screenshots; BIN_DIR holds
#   the real-window tools too (tests/e2e/x_session.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/e2e/x_session.sh"
bin_dir=${1:-$root/build/bin}
out_dir=${2:-$root/docs/screenshots}
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
trap x_session_stop EXIT
x_session_start "$bin_dir"

# The screen, cut to the window found last and its frame: what lies over it shows too.
shoot() {
  local left=0 right=0 top=0 bottom=0 extents
  xdotool mousemove 0 0  # no pointer hovering over the picture
  sleep 0.3
  extents=$(xprop -id "$WIN" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)
  [ -n "$extents" ] && read -r left right top bottom <<<"$extents"
  xwd -silent -root |
    convert xwd:- -crop "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))" +repage "$out_dir/$1"
  echo "$out_dir/$1"
}

# A file dialog opened by the "Выбрать" of that name, shot and cancelled.
shoot_dialog() {
  click_on "$1"
  wait_for_window "$2"
  shoot "$3"
  point $((WIDTH / 2)) $((HEIGHT / 2))
  xdotool key Escape
  wait_for_no_window "$2"
  wait_for_window "Шаг 1: Выбор файлов"
}

wait_for_window "Шаг 1: Выбор файлов"
click_on UsingTextureCheckBox
shoot page1.png
shoot_dialog SelectDMButton "Выбор файла карты глубины" open-dialog.png
shoot_dialog ResultFileSelect "Выбор результирующего файла стереограммы" save-dialog.png

# The save dialog's question before it creates the seeded "rendered\cup.bmp":
# Escape answers "Нет", and Escape again cancels the dialog.
click_on ResultFileSelect
wait_for_window "Выбор результирующего файла стереограммы"
xdotool key Return
wait_for_window "Выбор результирующего файла стереограммы" 2
shoot save-question.png
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Escape
wait_for_window "Выбор результирующего файла стереограммы"
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Escape
wait_for_no_window "Выбор результирующего файла стереограммы"
wait_for_window "Шаг 1: Выбор файлов"

# "Вперёд>" with no depth-map name: the error box. Its OK is pressed with Enter.
click_on DMFileName
xdotool key ctrl+a BackSpace
click_on NextButton
wait_for_window "Ошибка!"
shoot error.png
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
wait_for_window "Шаг 1: Выбор файлов"
click_on DMFileName
xdotool type --delay 20 'deepmaps\cup.bmp'
click_on NextButton

wait_for_window "Шаг 2: Настройка стереограммы"
click_on PlusButton  # three times: 55
click_on PlusButton
click_on PlusButton
shoot page2.png
click_on NextButton

wait_for_window "Шаг 3: Генерация стереограммы"
click_on StartButton
wait_for_lines_in ListBox1 6  # the summary replaced by the stages and the time
shoot page3.png

click_on CancelButton
wait_for_window "Confirm"
shoot exit-question.png
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
wait_for_exit
[ "$STATUS" = 0 ] || fail "the wizard ended with status $STATUS"
