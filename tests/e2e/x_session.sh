# Sourced by the real-window test and tools/screenshots.sh: a private Xvfb, the
# wizard started from a copy of its folder, and xdotool helpers. Every wait
# gives up after TIMEOUT seconds (default 20) with a message.
#
# The program is BIN_DIR's stereogram-wizard, its windows of X class
# stereogram-wizard, their X windows its client areas. For another build:
#   WIZARD            the program's file name in BIN_DIR
#   WIZARD_LAUNCHER   what starts it (wine)
#   WINDOW_CLASS      its windows' X class
#   FRAME_LEFT, FRAME_TOP  where the client area starts in the X window, for
#                     a program that draws its frames itself (Wine)
#
#   x_session_start BIN_DIR   Xvfb up, the wizard running; sets WORK, APP, WIZARD_PID
#   wait_for_window TITLE     sets WIN and X, Y, WIDTH, HEIGHT of its client area
#   point X Y / click X Y     in the client area of the window found last
#   wait_for_lines X Y W H N  until that part of it shows N lines of text
#   wait_for_exit             sets STATUS to the wizard's exit status
# The caller's EXIT trap must call x_session_stop, which may also end one
# session before the next starts.

timeout_s=${TIMEOUT:-20}
export LC_ALL=C.UTF-8  # window titles are UTF-8
# In a sanitizer build: leaks inside fontconfig are its caches, not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

WIZARD=${WIZARD:-stereogram-wizard} WIZARD_LAUNCHER=${WIZARD_LAUNCHER:-}
WINDOW_CLASS=${WINDOW_CLASS:-stereogram-wizard} FRAME_LEFT=${FRAME_LEFT:-0} FRAME_TOP=${FRAME_TOP:-0}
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
  [ -z "$WORK" ] || rm -rf "$WORK"
  # Stopped for good: a later x_session_start begins a new session.
  WORK="" WIZARD_PID="" XVFB_PID=""
}

x_session_start() {
  local bin_dir tool i
  bin_dir=$(cd "$1" && pwd) || fail "no folder $1"
  for tool in Xvfb xdotool xwd convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
  done
  [ -x "$bin_dir/$WIZARD" ] || fail "no $bin_dir/$WIZARD: build first"
  WORK=$(mktemp -d)

  # A copy of the program's folder, so the default result name
  # "rendered\cup.bmp" lands there and not in the build tree; the wizard is
  # started from another folder and must find its files all the same.
  APP="$WORK/app"
  mkdir -p "$APP" "$WORK/elsewhere"
  cp "$bin_dir/$WIZARD" "$APP/"
  cp -r "$bin_dir/deepmaps" "$bin_dir/textures" "$APP/"

  # The first free display from DISPLAY_FROM (default 20) on, clear of the
  # low numbers that desktops and hand-started servers take. With -displayfd
  # Xvfb leaves no lock file: a server that loses the race for a number exits
  # at once, and the next number is tried.
  local n from=${DISPLAY_FROM:-20}
  for ((n = from; n < from + 80; n++)); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    : >"$WORK/display"
    Xvfb ":$n" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for ((i = 0; i < timeout_s * 10; i++)); do
      # It writes the number once it listens; a client must get through too,
      # as a server that is still going away may hold the number.
      [ -s "$WORK/display" ] && DISPLAY=":$n" xdotool getmouselocation >/dev/null 2>&1 && break 2
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  done
  [ -n "$XVFB_PID" ] || { cat "$WORK/xvfb.log" >&2; fail "no Xvfb on any display from :$from"; }
  export DISPLAY=":$(head -n1 "$WORK/display")"

  (cd "$WORK/elsewhere" && exec $WIZARD_LAUNCHER "$APP/$WIZARD") >"$WORK/wizard.log" 2>&1 &
  WIZARD_PID=$!
}

wizard_alive() { kill -0 "$WIZARD_PID" 2>/dev/null || fail "the wizard ended early"; }

wait_for_window() {
  local title=$1 w i
  for ((i = 0; i < timeout_s * 10; i++)); do
    wizard_alive
    for w in $(xdotool search --onlyvisible --class "$WINDOW_CLASS" 2>/dev/null); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ]; then
        WIN=$w
        eval "$(xdotool getwindowgeometry --shell "$w")"
        X=$((X + FRAME_LEFT)) Y=$((Y + FRAME_TOP))
        WIDTH=$((WIDTH - 2 * FRAME_LEFT)) HEIGHT=$((HEIGHT - FRAME_TOP - FRAME_LEFT))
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

# The number of text lines in a part of the window found last (client x, y,
# width, height): bands of rows with dark pixels. The part must be unobscured.
text_lines() {
  xwd -silent -id "$WIN" |
    convert xwd:- -crop "${3}x${4}+$((FRAME_LEFT + $1))+$((FRAME_TOP + $2))" +repage -colorspace gray -depth 8 -compress none pgm:- |
    sed '/^#/d' | tr -s ' \n' '\n\n' | awk 'NR == 2 { width = $1 } NR == 3 { height = $1 } NR <= 4 { next }
      { if ($1 < 100) dark[int((NR - 5) / width)] = 1 }
      END { for (r = 0; r < height; r++) { if (dark[r] && !inside) lines++; inside = dark[r] }
            print lines + 0 }'
}

# Waits until text_lines of that part gives $5.
wait_for_lines() {
  local i lines=""
  for ((i = 0; i < timeout_s * 10; i++)); do
    wizard_alive
    lines=$(text_lines "$1" "$2" "$3" "$4")
    [ "$lines" = "$5" ] && return 0
    sleep 0.1
  done
  fail "$lines text lines instead of $5 within ${timeout_s} s"
}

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
