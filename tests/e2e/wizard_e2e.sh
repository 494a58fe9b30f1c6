#!/usr/bin/env bash
# The wizard in a real window, driven by real input events: under a private
# Xvfb, from a folder that is not the program's own, tick the texture, set the
# quality with "+15", a drag and the keys on the track bar, generate on page 3,
# compare the saved stereogram with the command line's for the same settings,
# then leave through "Отмена" and Yes and expect exit status 0.
#
# usage: wizard_e2e.sh BIN_DIR [APP_DIR]
#   BIN_DIR holds stereogram-wizard, stereogram, deepmaps/ and textures/;
#   with APP_DIR, BIN_DIR holds the installed programs and APP_DIR is the
#   folder the wizard works in, where it puts the samples and the result.
set -euo pipefail
source "$(dirname "$0")/x_session.sh"
bin_dir=$(cd "${1:?usage: wizard_e2e.sh BIN_DIR [APP_DIR]}" && pwd)
trap x_session_stop EXIT
x_session_start "$bin_dir" "${2:-}"
result="$APP/rendered/cup.bmp"

# Page 1: the check box "Использовать текстуру" (12, 68, 141 × 17), then "Вперёд>".
wait_for_window "Шаг 1: Выбор файлов"
[ "$WIDTH" = 492 ] && [ "$HEIGHT" = 266 ] || fail "page 1's client area is ${WIDTH} × ${HEIGHT}, not 492 × 266"
click 20 76
click 119 250

# Page 2: "+15" (146, 26, 55 × 17) twice: 40. Drag the track bar's thumb from
# where 40 puts it past the left end: 10. Right three times and Page Down: 15.
# A press in the channel right of the thumb steps a page: 17. "+15" once more:
# 32. A step that did nothing shows in the result.
wait_for_window "Шаг 2: Настройка стереограммы"
click 173 34
click 173 34
# The track bar (-2, 46, 414 × 23): the thumb, 11 wide, travels 8 pixels in
# from either end; at 40 its middle is about 41.
point 41 54
xdotool mousedown 1 sleep 0.1 mousemove $((X + 20)) $((Y + 54)) sleep 0.1 \
  mousemove $((X + 2)) $((Y + 54)) sleep 0.1 mouseup 1
sleep 0.1
xdotool key --delay 50 Right Right Right Next
click 300 54
click 173 34
quality=32
click 119 250

# Page 3: the list (4, 22, 483 × 189 less its 2-pixel edge) shows the four
# summary lines; "Начать" (82, 238) replaces them with the five stages and
# "Выполнено за: ...", and saves the file.
wait_for_window "Шаг 3: Генерация стереограммы"
list_area=(6 24 479 185)
wait_for_lines "${list_area[@]}" 4
[ ! -e "$result" ] || fail "$result is there before the run"
click 119 250
wait_for_lines "${list_area[@]}" 6
[ -s "$result" ] || fail "no $result after the run's last line"

# "Отмена" (414, 238): the run enables it again as it writes its last line,
# so the sixth line is on the screen only with the button enabled.
click 451 250
wait_for_window "Confirm"
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
wait_for_exit
[ "$STATUS" = 0 ] || fail "the wizard ended with status $STATUS"

# The same stereogram from the command line, for the same quality and texture.
(cd "$APP" && "$bin_dir/stereogram" --quality "$quality" --texture textures/02.bmp deepmaps/cup.bmp "$WORK/cli.bmp") \
  >"$WORK/cli.log" 2>&1 || { cat "$WORK/cli.log"; fail "the command line failed"; }
cmp "$result" "$WORK/cli.bmp" || fail "the wizard's stereogram differs from the command line's at quality $quality"
echo "PASS: the wizard saved the textured stereogram of quality $quality and ended with status 0"
