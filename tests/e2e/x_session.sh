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
# E2E_TOOLS is the folder of this machine's print_page_layout, which tells
# where the pages' controls lie, and x_window, which finds the windows and
# reads their text (tests/e2e/); by default BIN_DIR.
#
#   x_session_start BIN_DIR [APP_DIR]
#                             Xvfb up (and WINDOW_MANAGER, if set), the wizard
#                             running with standard input the file $WORK/stdin;
#                             sets WORK, APP, SESSION_HOME, WIZARD_PID. Without
#                             APP_DIR the wizard runs from a copy of BIN_DIR in
#                             WORK, with HOME in WORK; with APP_DIR it runs where
#                             it lies, with the caller's HOME, and APP is
#                             APP_DIR, the folder it works in (an installed one's)
#   wait_for_window TITLE [N] until N (default 1) windows of that title are up;
#                             sets WIN, the top one, and X, Y, WIDTH, HEIGHT of
#                             its client area, and PAGE, its title
#   place_of NAME             sets PLACE to the left, top, width and height of
#                             PAGE's control of that name in the client area,
#                             from the page's design
#   click_on NAME             a click in the middle of that control
#   wait_for_no_window TITLE  until no window has that title
#   wait_for_keyboard         until the window found last has the keyboard
#                             (under a window manager; without one the
#                             keyboard follows the pointer)
#   point X Y / click X Y     in the client area of the window found last
#   wait_for_lines X Y W H N  until that part of it shows N lines of text
#   wait_for_lines_in NAME N  the same inside PAGE's control of that name less
#                             its 2-pixel edge (a list)
#   wait_for_exit             sets STATUS to the wizard's exit status
#   x_session_stop            the wizard, the window manager and Xvfb ended, WORK removed
# The caller's EXIT trap must call x_session_stop, which may also end one
# session before the next starts.

timeout_s=${TIMEOUT:-20}
export LC_ALL=C.UTF-8  # window titles are UTF-8
# In a sanitizer build: leaks inside fontconfig are its caches, not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

WIZARD=${WIZARD:-stereogram-wizard} WIZARD_LAUNCHER=${WIZARD_LAUNCHER:-}
WINDOW_CLASS=${WINDOW_CLASS:-stereogram-wizard} FRAME_LEFT=${FRAME_LEFT:-0} FRAME_TOP=${FRAME_TOP:-0}
WORK="" APP="" SESSION_HOME="" WIZARD_PID="" XVFB_PID="" WM_PID="" PAGE="" x_window=""
WINDOW_MANAGER=${WINDOW_MANAGER:-}

fail() {
  {
    echo "FAIL: $*"
    if [ -s "$WORK/wizard.log" ]; then echo "--- the wizard's output:"; cat "$WORK/wizard.log"; fi
  } >&2
  exit 1
}

x_session_stop() {
  [ -n "$WIZARD_PID" ] && kill "$WIZARD_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -z "$WORK" ] || rm -rf "$WORK"
  # Stopped for good: a later x_session_start begins a new session.
  WORK="" APP="" SESSION_HOME="" WIZARD_PID="" XVFB_PID="" WM_PID=""
}

x_session_start() {
  local bin_dir tool tools i
  bin_dir=$(cd "$1" && pwd) || fail "no folder $1"
  for tool in Xvfb xdotool xwd xprop convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
  done
  [ -x "$bin_dir/$WIZARD" ] || fail "no $bin_dir/$WIZARD: build first"
  WORK=$(mktemp -d)
  tools=${E2E_TOOLS:-$bin_dir}
  x_window=$tools/x_window
  [ -x "$x_window" ] || fail "no $x_window: build first"
  "$tools/print_page_layout" >"$WORK/layout" || fail "no layout of the pages from $tools/print_page_layout"

  # A copy of the program's folder, so the default result name
  # "rendered\cup.bmp" lands there and not in the build tree; the wizard is
  # started from another folder and must find its files all the same.
  local wizard="$bin_dir/$WIZARD"
  mkdir -p "$WORK/elsewhere"
  if [ -n "${2:-}" ]; then
    APP=$2
    SESSION_HOME=$HOME
  else
    APP="$WORK/app"
    SESSION_HOME="$WORK/home"
    mkdir "$SESSION_HOME"
    mkdir -p "$APP"
    cp "$wizard" "$APP/"
    cp -r "$bin_dir/deepmaps" "$bin_dir/textures" "$APP/"
    wizard="$APP/$WIZARD"
  fi

  # The first free display from DISPLAY_FROM (default 20) on, clear of the
  # low numbers that desktops and hand-started servers take. With -displayfd
  # Xvfb leaves no lock file: a server that loses the race for a number exits
  # at once, and the next number is tried. -noreset: by default a server
  # resets when its last client leaves, as the probe below does, and the reset
  # drops a client that has connected but not yet been answered: the wizard,
  # started right after the probe, then cannot open the display.
  local n from=${DISPLAY_FROM:-20}
  for ((n = from; n < from + 80; n++)); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    : >"$WORK/display"
    Xvfb ":$n" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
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

  if [ -n "$WINDOW_MANAGER" ]; then
    command -v "$WINDOW_MANAGER" >/dev/null || fail "$WINDOW_MANAGER is missing (tools/install-deps.sh installs openbox)"
    # It is up once it runs its --startup command, just before it handles
    # events. It names itself on the root window much earlier: a page mapped
    # in between has been seen to stay unmapped, never managed.
    "$WINDOW_MANAGER" --startup "touch '$WORK/wm-up'" >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    for ((i = 0; i < timeout_s * 10; i++)); do
      [ -e "$WORK/wm-up" ] && break
      kill -0 "$WM_PID" 2>/dev/null || { cat "$WORK/wm.log" >&2; fail "$WINDOW_MANAGER ended at its start"; }
      sleep 0.1
    done
    [ -e "$WORK/wm-up" ] || fail "$WINDOW_MANAGER did not start within ${timeout_s} s"
  fi

  # Standard input is a file open for writing too: the wizard must leave it alone.
  : >"$WORK/stdin"
  (cd "$WORK/elsewhere" && HOME="$SESSION_HOME" exec $WIZARD_LAUNCHER "$wizard") <>"$WORK/stdin" >"$WORK/wizard.log" 2>&1 &
  WIZARD_PID=$!
}

# Polls until x_window's condition holds while the wizard runs (x_window.cpp);
# sets FOUND to what it printed, or fails with the message.
until_shown() {
  local message=$1 status=0
  shift
  FOUND=$("$x_window" until "$WIZARD_PID" "$timeout_s" "$@") || status=$?
  [ "$status" != 3 ] || fail "the wizard ended early"
  [ "$status" = 0 ] || fail "$message${FOUND:+ (last: $FOUND)}"
}

wait_for_window() {
  until_shown "not ${2:-1} window(s) \"$1\" within ${timeout_s} s" windows "$WINDOW_CLASS" "$1" "${2:-1}"
  WIN=$FOUND PAGE=$1
  # x_window, not xdotool: under a window manager xdotool adds the frame's offset twice.
  read -r X Y WIDTH HEIGHT <<<"$("$x_window" place "$WIN")"
  X=$((X + FRAME_LEFT)) Y=$((Y + FRAME_TOP))
  WIDTH=$((WIDTH - 2 * FRAME_LEFT)) HEIGHT=$((HEIGHT - FRAME_TOP - FRAME_LEFT))
}

wait_for_no_window() { until_shown "the window \"$1\" is still there after ${timeout_s} s" windows "$WINDOW_CLASS" "$1" 0; }

wait_for_keyboard() {
  [ -z "$WINDOW_MANAGER" ] || until_shown "the window $WIN has not the keyboard within ${timeout_s} s" focus "$WIN"
}

# Under bare Xvfb there is no window manager: no frame, and keys go to the
# window under the pointer. (No --sync: it waits for a move that never comes
# when the pointer is already there.)
point() { xdotool mousemove $((X + $1)) $((Y + $2)); }
click() { point "$1" "$2"; xdotool click 1; sleep 0.1; }

place_of() {
  read -r -a PLACE <<<"$(awk -F '\t' -v page="$PAGE" -v name="$1" '$1 == page && $2 == name { print $3 }' "$WORK/layout")"
  [ "${#PLACE[@]}" = 4 ] || fail "\"$PAGE\" has no control $1"
}

click_on() {
  place_of "$1"
  click $((PLACE[0] + PLACE[2] / 2)) $((PLACE[1] + PLACE[3] / 2))
}

# Until a part of the window found last (client x, y, width, height) shows $5
# lines of text, as x_window counts them.
wait_for_lines() {
  until_shown "not $5 text lines within ${timeout_s} s" lines "$WIN" $((FRAME_LEFT + $1)) $((FRAME_TOP + $2)) "$3" "$4" "$5"
}

wait_for_lines_in() {
  place_of "$1"
  wait_for_lines $((PLACE[0] + 2)) $((PLACE[1] + 2)) $((PLACE[2] - 4)) $((PLACE[3] - 4)) "$2"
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
