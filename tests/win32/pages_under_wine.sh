#!/usr/bin/env bash
# The wizard's pages in real Win32 windows under Wine and Xvfb, driven with
# xdotool: page 1 → page 2 → page 3 → "Начать", the result compared byte for
# byte with the Linux command line's for the same inputs, then "Отмена" and
# Enter on the exit question end the program. Once without a texture and
# once with one and a quality set by "+15" and the track bar's keys, each a
# fresh start, as the command line's results are. Last, Yes to the exit
# question under page 1's error box ends the program.
#   bash tests/win32/pages_under_wine.sh WINDOWS_BIN LINUX_BIN [SHOTS_DIR]
# WINDOWS_BIN holds wizard_pages.exe with deepmaps/ and textures/ beside it,
# LINUX_BIN the Linux build's stereogram. SHOTS_DIR, if given, gets the
# screenshots of the three pages (win32-page1.png …) and of the exit question.
set -euo pipefail
win_bin=$(cd "$1" && pwd)
linux_bin=$(cd "$2" && pwd)
shots=${3:-}
[ -n "$shots" ] && mkdir -p "$shots" && shots=$(cd "$shots" && pwd)
timeout_s=${TIMEOUT:-60}
export LC_ALL=C.UTF-8  # window titles are UTF-8

WORK=$(mktemp -d)
XVFB_PID="" WIZARD_PID=""
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
stop() {
  [ -n "$WIZARD_PID" ] && kill "$WIZARD_PID" 2>/dev/null || true
  WINEPREFIX="$WORK/prefix" wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap stop EXIT

# A display of its own: Xvfb picks a free number and says which.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for ((i = 0; i < 100; i++)); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"

# One Wine prefix for the run, started once. Wine draws the windows' frames
# itself (there is no window manager), so the pages show their whole outer size.
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

app="$WORK/app"
mkdir -p "$app" "$WORK/elsewhere"
cp "$win_bin/wizard_pages.exe" "$app/"
cp -r "$win_bin/deepmaps" "$win_bin/textures" "$app/"

start_wizard() {
  rm -rf "$app/rendered"
  # Started from another folder: it must find its files from its own.
  (cd "$WORK/elsewhere" && exec wine "$app/wizard_pages.exe") >"$WORK/wizard.log" 2>&1 &
  WIZARD_PID=$!
}

# Sets WIN, and X, Y of its client area, for the visible window of that title.
wait_for_window() {
  local w
  for ((i = 0; i < timeout_s * 10; i++)); do
    kill -0 "$WIZARD_PID" 2>/dev/null || fail "the wizard ended early"
    for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      WIN=$w
      eval "$(xdotool getwindowgeometry --shell "$w")"
      # Wine's own frame: 4 pixels each side and the caption above.
      X=$((X + 4)) Y=$((Y + 23))
      return 0
    done
    sleep 0.1
  done
  fail "no window \"$1\" within ${timeout_s} s"
}
gone() {
  for ((i = 0; i < timeout_s * 10; i++)); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the window \"$1\" is still there"
}
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
shoot() { [ -n "$shots" ] && xwd -silent -id "$WIN" | convert xwd:- "$shots/$1" || true; }

page1="Шаг 1: Выбор файлов" page2="Шаг 2: Настройка стереограммы" page3="Шаг 3: Генерация стереограммы"

# Replaces the text of the edit at that client place ("" empties it).
retype() {
  click "$1" "$2"
  xdotool key End shift+Home BackSpace
  [ -n "$3" ] && xdotool type --delay 20 "$3"
  sleep 0.3
}

# Page 1's own boxes: the open dialog, seeded from the edit, choosing
# another depth map by name, and the error box of an empty result name,
# after which the default name is back.
boxes_of_page1() {
  click 391 54  # "Выбрать" of the depth map
  wait_for_window "Выбор файла карты глубины"
  sleep 0.5
  shoot win32-open-dialog.png
  xdotool type --delay 20 'ring.bmp'
  xdotool key Return
  gone "Выбор файла карты глубины"
  wait_for_window "$page1"
  retype 100 182 ''
  click 119 250  # "Вперёд>"
  wait_for_window "Ошибка!"
  shoot win32-error.png
  xdotool key Return
  gone "Ошибка!"
  wait_for_window "$page1"
  retype 100 182 'rendered\cup.bmp'
}

# One generation through the three pages; with_texture ticks the box on page 1.
generate() {
  local with_texture=$1
  start_wizard
  wait_for_window "$page1"
  sleep 1
  if [ "$with_texture" = no ]; then
    shoot win32-page1.png
    boxes_of_page1
  else
    click 20 76  # "Использовать текстуру"
  fi
  click 119 250  # "Вперёд>"
  gone "$page1"
  wait_for_window "$page2"
  sleep 0.5
  local quality=10
  if [ "$with_texture" = no ]; then
    shoot win32-page2.png
    # Alt+F4 asks the exit question; its No, by the key of "&No", keeps the page.
    xdotool key alt+F4
    wait_for_window "Confirm"
    xdotool key n
    gone "Confirm"
    wait_for_window "$page2"
  else
    # "+15" (tab order 8), then Tab round to the track bar (3) past
    # "Отмена", "<Назад" and "Вперёд>", and its own keys: Right a line of 1,
    # Page Down a page of 2.
    click 173 34
    xdotool key Tab Tab Tab Tab Right Right Next
    quality=$((10 + 15 + 1 + 1 + 2))
  fi
  click 119 250  # "Вперёд>"
  wait_for_window "$page3"
  sleep 0.5
  click 119 250  # "Начать"
  for ((i = 0; i < timeout_s * 10; i++)); do
    [ -s "$app/rendered/cup.bmp" ] && break
    sleep 0.1
  done
  [ -s "$app/rendered/cup.bmp" ] || fail "no result rendered\\cup.bmp"
  sleep 1  # the run's last lines
  [ "$with_texture" = no ] && shoot win32-page3.png
  local expected="$WORK/expected.bmp" texture=() depth_map=cup
  [ "$with_texture" = no ] && depth_map=ring  # chosen in the open dialog
  [ "$with_texture" = yes ] && texture=(--texture "$app/textures/02.bmp")
  "$linux_bin/stereogram" --quality "$quality" "${texture[@]}" "$app/deepmaps/$depth_map.bmp" "$expected" >/dev/null
  cmp "$expected" "$app/rendered/cup.bmp" || fail "the result with texture=$with_texture differs from the command line's"

  click 451 250  # "Отмена"
  wait_for_window "Confirm"
  [ "$with_texture" = no ] && shoot win32-exit-question.png
  xdotool key Return
  wait_for_end "Enter on the exit question did not end the program"
  echo "ok: texture=$with_texture, the result equals the command line's, and the program ended"
}

# Waits until the wizard has ended.
wait_for_end() {
  for ((i = 0; i < timeout_s * 10; i++)); do
    kill -0 "$WIZARD_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$WIZARD_PID" 2>/dev/null && fail "$1"
  wait "$WIZARD_PID" || true
  WIZARD_PID=""
}

# Page 1's error box has no owner: page 1 stays usable under it, and a Yes to
# the exit question asked from there ends the program, the box's own loop too.
quit_under_error_box() {
  start_wizard
  wait_for_window "$page1"
  sleep 1
  retype 100 182 ''
  click 119 250  # "Вперёд>"
  wait_for_window "Ошибка!"
  wait_for_window "$page1"
  click 451 250  # "Отмена"
  wait_for_window "Confirm"
  xdotool key Return
  wait_for_end "the program went on under the error box after Yes"
  echo "ok: Yes under page 1's error box ended the program"
}

generate no
generate yes
quit_under_error_box
