#!/usr/bin/env bash
# The wizard in a real window, driven by real input events: under a private
# Xvfb, from a folder that is not the program's own, tick the texture, set the
# quality with "+15", a drag and the keys on the track bar, generate on page 3,
# compare the saved stereogram with the command line's for the same settings,
# then leave through "Отмена" and Yes and expect exit status 0.
#
# usage: wizard_e2e.sh BIN_DIR
#   BIN_DIR holds stereogram-wizard, stereogram, deepmaps/ and textures/.
# Every wait gives up after TIMEOUT seconds (default 20) with a message.
set -euo pipefail

bin_dir=$(cd "${1:?usage: wizard_e2e.sh BIN_DIR}" && pwd)
timeout_s=${TIMEOUT:-20}
export LC_ALL=C.UTF-8  # window titles are UTF-8
# In a sanitizer build: leaks inside fontconfig are its caches, not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid="" wizard_pid=""
cleanup() {
  [ -n "$wizard_pid" ] && kill "$wizard_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -s "$work/wizard.log" ]; then echo "--- the wizard's output:"; cat "$work/wizard.log"; fi
  exit 1
}

# A copy of the program's folder, so the default result name "rendered\cup.bmp"
# lands here and not in the build tree; the wizard is started from elsewhere.
app="$work/app"
mkdir -p "$app" "$work/elsewhere"
cp "$bin_dir/stereogram-wizard" "$app/"
cp -r "$bin_dir/deepmaps" "$bin_dir/textures" "$app/"
result="$app/rendered/cup.bmp"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for ((i = 0; i < timeout_s * 10; i++)); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb named no display within ${timeout_s} s"
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work/elsewhere" && exec "$app/stereogram-wizard") >"$work/wizard.log" 2>&1 &
wizard_pid=$!

alive() { kill -0 "$wizard_pid" 2>/dev/null || fail "the wizard ended early"; }

# Waits until a window of the program titled $1 is on the screen; sets WIN,
# and X, Y, WIDTH, HEIGHT to its client area on the screen (there is no frame).
wait_for_window() {
  local title=$1 w
  for ((i = 0; i < timeout_s * 10; i++)); do
    alive
    for w in $(xdotool search --onlyvisible --class stereogram-wizard 2>/dev/null); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ]; then
        WIN=$w
        eval "$(xdotool getwindowgeometry --shell "$w")"
        return 0
      fi
    done
    sleep 0.1
  done
  fail "no window \"$title\" within ${timeout_s} s"
}

# Pointer to a point of the client area of the window found last; keys go to
# the window under the pointer. (No --sync: it waits for a move that does not
# come when the pointer is already there.)
point() { xdotool mousemove $((X + $1)) $((Y + $2)); }
click() { point "$1" "$2"; xdotool click 1; sleep 0.1; }

# Page 1: the check box "Использовать текстуру" (12, 68, 141 × 17), then "Вперёд>".
wait_for_window "Шаг 1: Выбор файлов"
[ "$WIDTH" = 492 ] && [ "$HEIGHT" = 266 ] || fail "page 1's client area is ${WIDTH} × ${HEIGHT}, not 492 × 266"
click 20 76
click 119 250

# Page 2: "+15" (146, 26, 55 × 17) twice: 40. Drag the track bar's thumb from
# where 40 puts it past the left end: 10. Right three times and Page Down: 15.
# "+15" once more: 30. A step that did nothing shows in the result.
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
click 173 34
quality=30
click 119 250

# Page 3: "Начать" (82, 238), then the saved file.
wait_for_window "Шаг 3: Генерация стереограммы"
[ ! -e "$result" ] || fail "$result is there before the run"
click 119 250
for ((i = 0; i < timeout_s * 10; i++)); do
  alive
  [ -s "$result" ] && break
  sleep 0.1
done
[ -s "$result" ] || fail "no $result within ${timeout_s} s of pressing Начать"

# "Отмена" (414, 238) is disabled until the run has written its last line
# ("Выполнено за: ..."), so press it until the question comes.
page_x=$X page_y=$Y
for ((i = 0; i < timeout_s; i++)); do
  X=$page_x Y=$page_y
  click 451 250
  if xdotool search --onlyvisible --name '^Confirm$' >/dev/null 2>&1; then break; fi
  sleep 0.9
done
wait_for_window "Confirm"
point $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key Return

status=""
for ((i = 0; i < timeout_s * 10; i++)); do
  if ! kill -0 "$wizard_pid" 2>/dev/null; then
    set +e
    wait "$wizard_pid"
    status=$?
    set -e
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "the wizard did not end within ${timeout_s} s of Yes"
wizard_pid=""
[ "$status" = 0 ] || fail "the wizard ended with status $status"

# The same stereogram from the command line, for the same quality and texture.
(cd "$bin_dir" && ./stereogram --quality "$quality" --texture textures/02.bmp deepmaps/cup.bmp "$work/cli.bmp") \
  >"$work/cli.log" 2>&1 || { cat "$work/cli.log"; fail "the command line failed"; }
cmp "$result" "$work/cli.bmp" || fail "the wizard's stereogram differs from the command line's at quality $quality"
echo "PASS: the wizard saved the textured stereogram of quality $quality and ended with status 0"
