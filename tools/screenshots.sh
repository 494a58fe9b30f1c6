#!/usr/bin/env bash
# Screenshots of the wizard under a private Xvfb, each cropped to its window:
# page 1 with the texture ticked, page 2 with the quality moved, page 3 after a
# run, the exit question and page 1's error box.
#
# usage: tools/screenshots.sh [BIN_DIR [OUT_DIR]]
#   BIN_DIR defaults to build/bin, OUT_DIR to docs/screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/e2e/x_session.sh"
bin_dir=${1:-$root/build/bin}
out_dir=${2:-$root/docs/screenshots}
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
trap x_session_stop EXIT
x_session_start "$bin_dir"

# The screen, cut to the window found last: what lies over it shows too.
shoot() {
  xdotool mousemove 0 0  # no pointer hovering over the picture
  sleep 0.3
  xwd -silent -root | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out_dir/$1"
  echo "$out_dir/$1"
}

wait_for_window "Шаг 1: Выбор файлов"
click 20 76  # "Использовать текстуру"
shoot page1.png

# "Вперёд>" with no depth-map name: the error box. Its OK is pressed with Enter.
click 100 54
xdotool key ctrl+a BackSpace
click 119 250
wait_for_window "Ошибка!"
shoot error.png
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
wait_for_window "Шаг 1: Выбор файлов"
click 100 54
xdotool type --delay 20 'deepmaps\cup.bmp'
click 119 250

wait_for_window "Шаг 2: Настройка стереограммы"
click 173 34  # "+15" three times: 55
click 173 34
click 173 34
shoot page2.png
click 119 250

wait_for_window "Шаг 3: Генерация стереограммы"
click 119 250  # "Начать"
wait_for_lines 6 24 479 185 6  # the summary replaced by the stages and the time
shoot page3.png

click 451 250  # "Отмена"
wait_for_window "Confirm"
shoot exit-question.png
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
wait_for_exit
[ "$STATUS" = 0 ] || fail "the wizard ended with status $STATUS"
