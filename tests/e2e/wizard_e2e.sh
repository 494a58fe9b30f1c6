#!/usr/bin/env bash
# The wizard in real windows, driven by real input events, under a private
# Xvfb (with WINDOW_MANAGER, e.g. openbox, when set), from a folder that is not
# the program's own. Two sessions:
#  1. Page 1 carries the program's icon, is sizeable without a maximise box
#     and its controls stay put when it grows; the open dialog refuses a missing depth map and takes a typed
#     path; the save dialog asks before creating the result (No, then Yes).
#     An installed wizard (APP_DIR) keeps the default names instead.
#     Tick the texture, set the quality with "+15", a drag and the keys on the
#     track bar, generate on page 3, compare the saved stereogram with the
#     command line's for the same settings, leave through "Отмена" and Yes.
#     Page 1 has the keyboard back once the save dialog has closed.
#  2. A missing depth map opens the error box; with the box still open,
#     "Отмена" on page 1 and Yes end the program.
#  3. The keyboard alone: Tab goes round page 1 in its tab order, and a
#     focused "-15" that disables itself passes the focus on to "+15"; the
#     stereogram is the command line's for the quality so set.
# Each session expects exit status 0, nothing on the terminal, the standard
# input (a file open for writing) untouched, and no list of recently used
# files in HOME.
#
# usage: wizard_e2e.sh BIN_DIR [APP_DIR]
#   BIN_DIR holds stereogram-wizard, stereogram, deepmaps/ and textures/;
#   with APP_DIR, BIN_DIR holds the installed programs and APP_DIR is the
#   folder the wizard works in, where it puts the samples and the result.
# STEREOGRAM, when set, is the command line that the result is compared with
# (another build's), WIZARD_LAUNCHER what starts the wizard (x_session.sh).
set -euo pipefail
source "$(dirname "$0")/x_session.sh"
bin_dir=$(cd "${1:?usage: wizard_e2e.sh BIN_DIR [APP_DIR]}" && pwd)
app_dir=${2:-}
trap x_session_stop EXIT

# The Motif hints of the window found last: flags, functions, decorations.
motif_hints() {
  local hints
  hints=$(xprop -id "$WIN" _MOTIF_WM_HINTS)
  read -r flags functions decorations _ <<<"$(tr -d , <<<"${hints#*= }")"
  # Both fields given, each a list of what is allowed (no "all but" bit).
  (( (flags & 3) == 3 && !(functions & 1) && !(decorations & 1) )) || fail "$1 has the hints $hints"
}

# A page: resizing and minimising, a border with handles, no maximise box.
expect_sizeable_without_maximise() {
  local flags functions decorations
  motif_hints "$1"
  (( (functions & 2) && (functions & 8) && !(functions & 16) && (decorations & 4) && (decorations & 32) &&
     !(decorations & 64) )) || fail "$1 does not say sizeable without a maximise box: $functions, $decorations"
}

# A box: one size, its minimum size its maximum, no minimise or maximise box.
expect_one_size() {
  local hints min max flags functions decorations
  hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
  min=$(sed -n 's/.*minimum size: //p' <<<"$hints")
  max=$(sed -n 's/.*maximum size: //p' <<<"$hints")
  [ -n "$min" ] && [ "$min" = "$max" ] && [ "$min" = "$WIDTH by $HEIGHT" ] || fail "$1 is not of one size: $hints"
  motif_hints "$1"
  (( !(functions & (2 | 8 | 16)) && !(decorations & (4 | 32 | 64)) )) ||
    fail "$1 offers resizing, minimising or maximising: $functions, $decorations"
}

# The program's icon in the sizes that task bars and window switchers take.
expect_program_icon() {
  local icon size
  icon=$(xprop -id "$WIN" _NET_WM_ICON)
  for size in 16 32 48; do
    grep -q "Icon ($size x $size)" <<<"$icon" || fail "$1 carries no icon of $size × $size: ${icon:0:80}"
  done
}

client_size() { "$x_window" place "$WIN" | awk '{ print $3 "x" $4 }'; }

# The window's design area as a picture.
design_area() {
  xwd -silent -id "$WIN" | convert xwd:- -crop "${WIDTH}x${HEIGHT}+0+0" +repage ppm:"$1"
}

# Grown by 200 × 120 pixels, the window's design area looks as it did: every
# control, the separator too, keeps its place and size.
expect_controls_stay_when_grown() {
  local i
  # The page as it stands once drawn: two looks alike (under an emulator the
  # first painting may still be going on).
  design_area "$WORK/before.ppm"
  for ((i = 0; i < timeout_s * 4; i++)); do
    sleep 0.25
    design_area "$WORK/again.ppm"
    cmp -s "$WORK/before.ppm" "$WORK/again.ppm" && break
    mv "$WORK/again.ppm" "$WORK/before.ppm"
  done
  xdotool windowsize "$WIN" $((WIDTH + 200)) $((HEIGHT + 120))
  for ((i = 0; i < timeout_s * 10; i++)); do
    [ "$(client_size)" = "$((WIDTH + 200))x$((HEIGHT + 120))" ] && break
    sleep 0.1
  done
  [ "$(client_size)" = "$((WIDTH + 200))x$((HEIGHT + 120))" ] || fail "$1 could not be made larger"
  # Once repainted (slowly under an emulator), it must look as before.
  local same=""
  for ((i = 0; i < timeout_s * 10; i++)); do
    sleep 0.1
    design_area "$WORK/grown.ppm"
    cmp -s "$WORK/before.ppm" "$WORK/grown.ppm" && { same=1; break; }
  done
  xdotool windowsize "$WIN" "$WIDTH" "$HEIGHT"
  [ -n "$same" ] || fail "$1 changed inside its design area when it grew"
  sleep 0.3
}

expect_clean_ending() {
  wait_for_exit
  [ "$STATUS" = 0 ] || fail "the wizard ended with status $STATUS"
  [ ! -s "$WORK/stdin" ] || fail "the wizard wrote $(stat -c %s "$WORK/stdin") bytes to its standard input"
  [ -z "$(find "$SESSION_HOME" -name 'recently-used*')" ] || fail "a file dialog added to the recently used files"
  # FLTK's chooser keeps its preview switch, on by default, in settings that every FLTK program shares.
  ! grep -rqs '^preview:0' "$SESSION_HOME" || fail "the file dialogs turned off the preview of the user's other FLTK programs"
  [ ! -s "$WORK/wizard.log" ] || fail "the wizard wrote to its terminal"
}

# FLTK's file chooser, which both dialogs show: the pointer on one of its
# controls (as print_chooser_layout places them), or a click there.
point_in_chooser() {
  local PAGE="FLTK file chooser"
  place_of "$1"
  point $((PLACE[0] + PLACE[2] / 2)) $((PLACE[1] + PLACE[3] / 2))
}
click_in_chooser() { point_in_chooser "$1"; xdotool click 1; sleep 0.1; }

# Through the dialogs: the depth map by a typed path from "~", the result "chosen.bmp"
# in the program's folder.
choose_files_through_dialogs() {
  local dialog
  # FLTK's chooser writes its settings under HOME: not the wizard's.
  mkdir -p "$WORK/chooser-home"
  HOME="$WORK/chooser-home" "${E2E_TOOLS:-$bin_dir}/print_chooser_layout" >>"$WORK/layout" ||
    fail "no layout of the file chooser"
  # "Выбрать" of the depth map: the open dialog, its name field selected. A
  # missing name is refused with a warning above the dialog.
  click_on SelectDMButton
  dialog="Выбор файла карты глубины"
  wait_for_window "$dialog"
  point_in_chooser NameField
  xdotool type --delay 20 "nothere.bmp"
  xdotool key Return
  wait_for_window "$dialog" 2
  expect_one_size "the open dialog's warning"
  point $((WIDTH / 2)) $((HEIGHT / 2))
  xdotool key Return
  wait_for_window "$dialog"
  click_in_chooser NameField
  xdotool key ctrl+a
  # "~" is the home folder, which lies beside the program's copy.
  xdotool type --delay 20 "~/../app/deepmaps/cup.bmp"
  xdotool key Return
  wait_for_no_window "$dialog"

  # "Выбрать" of the result: the save dialog opens in the program's folder
  # ("rendered" is not there yet) and asks before it creates a file: "Нет"
  # keeps it open, and OK asks again; "Да" takes the name.
  wait_for_window "Шаг 1: Выбор файлов"
  click_on ResultFileSelect
  dialog="Выбор результирующего файла стереограммы"
  wait_for_window "$dialog"
  point_in_chooser NameField
  xdotool type --delay 20 "chosen.bmp"
  xdotool key Return
  wait_for_window "$dialog" 2
  point $((WIDTH / 2)) $((HEIGHT / 2))
  xdotool key Cyrillic_en  # "&Нет"
  wait_for_window "$dialog"
  click_in_chooser OkButton
  wait_for_window "$dialog" 2
  point $((WIDTH / 2)) $((HEIGHT / 2))
  xdotool key Cyrillic_de  # "&Да"
  wait_for_no_window "$dialog"
  [ ! -e "$APP/chosen.bmp" ] || fail "the save dialog made $APP/chosen.bmp"

  # Page 1 has the keyboard back, on the "Выбрать" that opened the dialog:
  # Space opens it again, and Escape cancels it.
  wait_for_window "Шаг 1: Выбор файлов"
  wait_for_keyboard
  point $((WIDTH / 2)) $((HEIGHT / 2))
  xdotool key space
  wait_for_window "$dialog"
  xdotool key Escape
  wait_for_no_window "$dialog"
}

# ---- session 1
x_session_start "$bin_dir" "$app_dir"

wait_for_window "Шаг 1: Выбор файлов"
[ "$WIDTH" = 492 ] && [ "$HEIGHT" = 266 ] || fail "page 1's client area is ${WIDTH} × ${HEIGHT}, not 492 × 266"
expect_sizeable_without_maximise "page 1"
expect_program_icon "page 1"
expect_controls_stay_when_grown "page 1"

# An installed wizard keeps the default names, so that its result lands in
# the user's folder; a wizard of the build tree is given its files through the
# dialogs.
if [ -n "$app_dir" ]; then
  result="$APP/rendered/cup.bmp"
else
  choose_files_through_dialogs
  result="$APP/chosen.bmp"
fi

# The check box "Использовать текстуру", then "Вперёд>".
wait_for_window "Шаг 1: Выбор файлов"
click_on UsingTextureCheckBox
click_on NextButton

# Page 2: "+15" twice: 40. Drag the track bar's thumb from
# where 40 puts it past the left end: 10. Right three times and Page Down: 15.
# A press in the channel right of the thumb steps a page: 17. "+15" once more:
# 32. A step that did nothing shows in the result.
wait_for_window "Шаг 2: Настройка стереограммы"
click_on PlusButton
click_on PlusButton
# The track bar's thumb, 11 wide, travels 8 pixels in from either end of the
# bar, over Quality 10 to 400.
place_of QualityTrackBar
track=$((PLACE[0] + 8 + 5)) track_width=$((PLACE[2] - 2 * 8 - 11)) track_middle=$((PLACE[1] + PLACE[3] / 2))
point $((track + (40 - 10) * track_width / 390)) "$track_middle"
xdotool mousedown 1 sleep 0.1 mousemove $((X + track + 20)) $((Y + track_middle)) sleep 0.1 \
  mousemove $((X + PLACE[0] + 4)) $((Y + track_middle)) sleep 0.1 mouseup 1
sleep 0.1
xdotool key --delay 50 Right Right Right Next
click $((track + track_width * 3 / 4)) "$track_middle"
click_on PlusButton
quality=32
click_on NextButton

# Page 3: the list shows the four summary lines; "Начать" replaces them with
# the five stages and "Выполнено за: ...", and saves the file.
wait_for_window "Шаг 3: Генерация стереограммы"
wait_for_lines_in ListBox1 4
[ ! -e "$result" ] || fail "$result is there before the run"
click_on StartButton
wait_for_lines_in ListBox1 6
[ -s "$result" ] || fail "no $result after the run's last line"

# "Отмена": the run enables it again as it writes its last line, so the sixth
# line is on the screen only with the button enabled.
click_on CancelButton
wait_for_window "Confirm"
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
expect_clean_ending

# The same stereogram from the command line, for the same quality and texture.
(cd "$APP" && "${STEREOGRAM:-$bin_dir/stereogram}" --quality "$quality" --texture textures/02.bmp deepmaps/cup.bmp "$WORK/cli.bmp") \
  >"$WORK/cli.log" 2>&1 || { cat "$WORK/cli.log"; fail "the command line failed"; }
cmp "$result" "$WORK/cli.bmp" || fail "the wizard's stereogram differs from the command line's at quality $quality"
x_session_stop

# ---- session 2: the error box has no owner, so page 1 still takes "Отмена".
x_session_start "$bin_dir" "$app_dir"
wait_for_window "Шаг 1: Выбор файлов"
click_on DMFileName
xdotool key ctrl+a
xdotool type --delay 20 "nothere.bmp"
click_on NextButton
wait_for_window "Ошибка!"
expect_one_size "the error box"
wait_for_window "Шаг 1: Выбор файлов"
click_on CancelButton
wait_for_window "Confirm"
expect_one_size "the exit question"
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
expect_clean_ending
x_session_stop

# ---- session 3: the keyboard alone, the pointer resting on each page.
# Page 1's tab order: "Отмена", the depth map's edit, the result's edit, the
# depth map's "Выбрать", the check box, the result's "Выбрать", "Вперёд>"
# (the texture's controls and "<Назад" are disabled); seven Tabs come round
# to "Отмена".
x_session_start "$bin_dir" "$app_dir"
wait_for_window "Шаг 1: Выбор файлов"
wait_for_keyboard
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab space
wait_for_window "Confirm"
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key n
wait_for_no_window "Confirm"
# Shift+Tab twice from "Отмена": "Вперёд>", the result's "Выбрать". The save
# dialog keeps the folder of the seeded "rendered\cup.bmp" that is not there
# yet: Enter and "Да" take it whole.
wait_for_window "Шаг 1: Выбор файлов"
wait_for_keyboard
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key --delay 50 shift+Tab shift+Tab space
dialog="Выбор результирующего файла стереограммы"
wait_for_window "$dialog"
xdotool key Return
wait_for_window "$dialog" 2
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
wait_for_no_window "$dialog"
wait_for_window "Шаг 1: Выбор файлов"
wait_for_keyboard
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key --delay 50 Tab space
# Page 2 from "Отмена": "<Назад", "Вперёд>", the track bar, "+15" ("-15" is
# disabled at 10): 25. Back to "-15": 10, and "-15" disables itself, passing
# the focus on to "+15", which Space then presses twice: 40.
wait_for_window "Шаг 2: Настройка стереограммы"
wait_for_keyboard
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key --delay 50 Tab Tab Tab Tab space shift+Tab space space space
keyboard_quality=40
click_on NextButton
wait_for_window "Шаг 3: Генерация стереограммы"
wait_for_lines_in ListBox1 4
click_on StartButton
wait_for_lines_in ListBox1 6
click_on CancelButton
wait_for_window "Confirm"
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return
expect_clean_ending
result="$APP/rendered/cup.bmp"
(cd "$APP" && "${STEREOGRAM:-$bin_dir/stereogram}" --quality "$keyboard_quality" deepmaps/cup.bmp "$WORK/cli.bmp") \
  >"$WORK/cli.log" 2>&1 || { cat "$WORK/cli.log"; fail "the command line failed"; }
cmp "$result" "$WORK/cli.bmp" || fail "the stereogram set by the keyboard differs from the command line's at quality $keyboard_quality"
echo "PASS: the wizard saved the textured stereogram of quality $quality through the file dialogs, ended with status 0, and ended as well with its error box open; the keyboard alone went round page 1 and set page 2's quality to $keyboard_quality${WINDOW_MANAGER:+ (under $WINDOW_MANAGER)}"
