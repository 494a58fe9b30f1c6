#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build, checked
# by desktop-file-validate and its list of files (lintian's verdict is
# lintian_test.sh's, apart, as it depends on lintian's version), unpacked into
# a temporary root (dpkg -x), and run there by an ordinary user with a fresh
# home: the command line on the installed sample, then the real-window test
# through the three pages with the default names, whose result must land in
# that home and equal the command line's. Nothing may change in the root.
#
# usage: package_test.sh BUILD_DIR VERSION
# Another processor's build: DEB_ARCHITECTURE names the package's
# architecture (amd64 unless set), LAUNCHER what runs its programs
# (qemu-aarch64), STEREOGRAM a command line of this machine's that the
# wizard's result is compared with, E2E_TOOLS the folder of this machine's
# real-window tools (tests/e2e/x_session.sh; BUILD_DIR's bin unless set).
# Run as root, the programs run as the user nobody (without such a user the
# test is skipped, exit 77), and the wizard once more as root itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: package_test.sh BUILD_DIR VERSION}" && pwd)
version=${2:?usage: package_test.sh BUILD_DIR VERSION}
export E2E_TOOLS=${E2E_TOOLS:-$build/bin}

fail() { echo "FAIL: $*" >&2; exit 1; }
show_and_fail() { cat "$1" >&2; fail "$2"; }

# Who runs the programs: never root, so that a write the installed programs
# must not make (into the root's usr/bin, say) fails instead of passing.
if [ "$(id -u)" -eq 0 ]; then
  if ! id nobody >/dev/null 2>&1; then
    echo "SKIP: run as root and there is no user nobody to run the installed programs as"
    exit 77
  fi
  as_user() { setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- "$@"; }
  user=nobody
else
  as_user() { "$@"; }
  user=$(id -un)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# The package, made into a folder of its own so that make package's is left as it is.
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || show_and_fail "$work/cpack.log" "cpack failed"
deb="$work/out/stereogram_${version}_${DEB_ARCHITECTURE:-amd64}.deb"
launcher=${LAUNCHER:-}
[ -z "$launcher" ] || export WIZARD_LAUNCHER=$launcher
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no $(basename "$deb")"; }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# Run-time dependencies: the libraries dpkg-shlibdeps found, and the font by name.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libfltk1.3 libx11-6 fonts-liberation2; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

# Every file of the package, and nothing else.
expected="$work/expected" listed="$work/listed"
{
  printf './usr/bin/%s\n' stereogram stereogram-wizard
  echo ./usr/share/applications/stereogram.desktop
  printf './usr/share/doc/stereogram/%s\n' changelog.gz copyright
  for size in 16 22 24 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/stereogram.png"; done
  printf './usr/share/man/man1/%s\n' stereogram.1.gz stereogram-wizard.1.gz
  printf './usr/share/stereogram/deepmaps/%s\n' cup.bmp ring.bmp sphere.bmp steps.bmp
  echo ./usr/share/stereogram/textures/02.bmp
} | sort >"$expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$listed"
diff "$expected" "$listed" >&2 || fail "the package's files differ from the list (< missing, > unexpected)"

root="$work/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"

# The menu entry: valid, the wizard as its command, its icon, Russian texts.
entry="$share/applications/stereogram.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
grep -qx 'Exec=stereogram-wizard' "$entry" || fail "the menu entry does not start the wizard"
grep -qx 'Icon=stereogram' "$entry" || fail "the menu entry names another icon"
grep -q '^Name\[ru\]=' "$entry" && grep -q '^Comment\[ru\]=' "$entry" || fail "the menu entry has no Russian name and comment"
grep -q '^Categories=Graphics;' "$entry" || fail "the menu entry is not among the graphics programs"

# The command line's page names every option that its --help names.
page="$work/stereogram.1.txt"
MANWIDTH=200 man -E UTF-8 -l "$share/man/man1/stereogram.1.gz" >"$page" 2>"$work/man.log" ||
  show_and_fail "$work/man.log" "man cannot format stereogram.1"
for option in $($launcher "$root/usr/bin/stereogram" --help | grep -oE -- '--[a-z]+' | sort -u); do
  grep -q -- "$option" "$page" || fail "the manual page does not name $option"
done
grep -q 'EXIT STATUS' "$page" || fail "the manual page gives no exit status"

before="$work/root-before" after="$work/root-after"
find "$root" -printf '%p %s %T@ %m\n' | sort >"$before"

home="$work/home"
mkdir -p "$home/start"
chown -R "$user" "$home"
user_folder="$home/.local/share/stereogram"
run() { as_user env -u XDG_DATA_HOME HOME="$home" "$@"; }

# The command line on the installed sample, a relative result taken from the
# folder it was started in; relative names given from the samples' folder
# give the same picture. It makes no folder of the user's.
run bash -c 'cd "$1/start" && $4 "$2/stereogram" "$3/deepmaps/cup.bmp" out/cup.bmp' _ "$home" "$root/usr/bin" \
  "$share/stereogram" "$launcher" >"$work/cli.log" 2>&1 || show_and_fail "$work/cli.log" "the installed command line failed"
[ -s "$home/start/out/cup.bmp" ] || fail "the command line's result is not in the folder it was started in"
run bash -c 'cd "$1" && $4 "$2/stereogram" deepmaps/cup.bmp "$3"' _ "$share/stereogram" "$root/usr/bin" \
  "$home/relative.bmp" "$launcher" >"$work/cli.log" 2>&1 || show_and_fail "$work/cli.log" "the command line failed on relative names"
cmp "$home/start/out/cup.bmp" "$home/relative.bmp" || fail "relative names gave another picture"
[ ! -e "$home/.local" ] || fail "the command line made $home/.local"

# The wizard as installed, started in another folder: it makes its folder in
# the home with copies of the samples, and saves the default result there.
run bash "$here/../e2e/wizard_e2e.sh" "$root/usr/bin" "$user_folder" >"$work/e2e.log" 2>&1 ||
  show_and_fail "$work/e2e.log" "the installed wizard"
[ -s "$user_folder/rendered/cup.bmp" ] || fail "no result in $user_folder"
for samples in deepmaps textures; do
  diff -r "$share/stereogram/$samples" "$user_folder/$samples" >&2 || fail "$user_folder/$samples differs from the installed samples"
done
for made in "$home/.local" "$home/.local/share" "$user_folder"; do
  [ "$(stat -c %a "$made")" = 700 ] || fail "$made is not the user's alone"
done

# Root may write the installed tree, and must not all the same: the wizard
# knows it is installed from its layout, never from what it may write.
if [ "$(id -u)" -eq 0 ]; then
  root_home="$work/root-home"
  mkdir -p "$root_home"
  env -u XDG_DATA_HOME HOME="$root_home" bash "$here/../e2e/wizard_e2e.sh" "$root/usr/bin" \
    "$root_home/.local/share/stereogram" >"$work/e2e.log" 2>&1 || show_and_fail "$work/e2e.log" "the installed wizard as root"
fi

find "$root" -printf '%p %s %T@ %m\n' | sort >"$after"
diff "$before" "$after" >&2 || fail "running the programs changed the installed tree"
echo "PASS: $(basename "$deb") installs its files, and runs as $user from a temporary root"
