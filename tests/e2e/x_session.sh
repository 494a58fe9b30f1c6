# Sourced by the real-window test and tools/screenshots.sh: a private Xvfb, the
# wizard started from a copy of its folder, and xdotool helpers. Every wait
# gives up after TIMEOUT seconds (default 20) with a message.
#
#   x_session_start BIN_DIR   Xvfb up, the wizard running; sets WORK, APP, WIZARD_PID
#   wait_for_window TITLE     sets WIN and X, Y, WIDTH, HEIGHT of its client area
#   point X Y / click X Y     in the client area of the window found last
#   wait_for_exit             sets STATUS to the wizard's exit status
# The caller's EXIT trap must call x_session_stop.

timeout_s=${TIMEOUT:-20}
export LC_ALL=C.UTF-8  # window titles are UTF-8
# In a sanitizer build: leaks inside fontconfig are its caches, not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

WORK="" APP="" WIZARD_PID="" XVFB_PID=""

fail() {
  {
    echo "FAIL: $*"
    if [ -s "$WORK/wizard.log" ]; then echo "--- the wizard's output:"; cat "$WORK/wizard.log"; fi
  } >&2
  exit 1
}

x_session_stop() {
  [ -n "$WIZARD_PID" ] && kill "$WIZARD_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "$WORK" ] && rm -rf "$WORK"
}

x_session_start() {
  local bin_dir tool i
  bin_dir=$(cd "$1" && pwd) || fail "no folder $1"
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
  done
  [ -x "$bin_dir/stereogram-wizard" ] || fail "no $bin_dir/stereogram-wizard: build first"
  WORK=$(mktemp -d)

  # A copy of the program's folder, so the default result name
  # "rendered\cup.bmp" lands there and not in the build tree; the wizard is
  # started from another folder and must find its files all the same.
  APP="$WORK/app"
  mkdir -p "$APP" "$WORK/elsewhere"
  cp "$bin_dir/stereogram-wizard" "$APP/"
  cp -r "$bin_dir/deepmaps" "$bin_dir/textures" "$APP/"

  # The first free display from DISPLAY_FROM (default 20) on, clear of the
  # low numbers that desktops and hand-started servers take. A server that
  # loses the race for a number exits at once, and the next is tried.
  local n from=${DISPLAY_FROM:-20}
  for ((n = from; n < from + 80; n++)); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    : >"$WORK/display"
    Xvfb ":$n" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for ((i = 0; i < timeout_s * 10; i++)); do
      [ -s "$WORK/display" ] && break 2  # it writes the number once it listens
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  done
  [ -n "$XVFB_PID" ] || { cat "$WORK/xvfb.log" >&2; fail "no Xvfb on any display from :$from"; }
  export DISPLAY=":$(head -n1 "$WORK/display")"

  (cd "$WORK/elsewhere" && exec "$APP/stereogram-wizard") >"$WORK/wizard.log" 2>&1 &
  WIZARD_PID=$!
}

wizard_alive() { kill -0 "$WIZARD_PID" 2>/dev/null || fail "the wizard ended early"; }

wait_for_window() {
  local title=$1 w i
  for ((i = 0; i < timeout_s * 10; i++)); do
    wizard_alive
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

# Under Xvfb there is no window manager: no frame, and keys go to the window
# under the pointer. (No --sync: it waits for a move that never comes when the
# pointer is already there.)
point() { xdotool mousemove $((X + $1)) $((Y + $2)); }
click() { point "$1" "$2"; xdotool click 1; sleep 0.1; }

wait_for_exit() {
  local i
  STATUS=""
  for ((i = 0; i < timeout_s * 10; i++)); do
    if ! kill -0 "$WIZARD_PID" 2>/dev/null; then
      set +e
      wait "$WIZARD_PID"
      STATUS=$?
      set -e
      WIZARD_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the wizard did not end within ${timeout_s} s"
}
