#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks
# need and that are missing; does nothing when all are there.
#   tools/install-deps.sh          the Linux build
#   tools/install-deps.sh windows  the Linux build and the Windows cross-build
#                                  with Wine to run it (make windows)
#   tools/install-deps.sh arm64    the Linux build and the arm64 cross-build
#                                  with qemu-user to run it (make arm64)
#   tools/install-deps.sh web      the Linux build and the WebAssembly build
#                                  with a browser to test it (make web)
set -euo pipefail
packages=(
  g++ clang cmake ninja-build make
  libstb-dev libfltk1.3-dev fonts-liberation2 libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libgtest-dev libbenchmark-dev libclang-rt-14-dev
  xvfb xauth xdotool x11-apps x11-utils openbox imagemagick netpbm time
  dpkg-dev file lintian desktop-file-utils man-db
)
if [ "${1:-}" = windows ]; then
  # mingw-w64 with posix threads (std::thread), its resource compiler
  # (binutils), the 64-bit Wine that runs the result, and Wine's own fonts:
  # "MS Sans Serif" in every code page, and the frame's Marlett symbols; the
  # GoogleTest sources for the Windows suites; zip for the users' archive;
  # zlib for the PNG writer; wixl for the installer and msitools (msiinfo)
  # to read it.
  packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine googletest zip libz-mingw-w64-dev
             wixl msitools)
fi
if [ "${1:-}" = arm64 ]; then
  # Debian's aarch64 compiler, qemu-user that runs its programs, and the
  # libraries the build links as arm64 packages beside their amd64 twins
  # (multiarch: dpkg learns the architecture first).
  packages+=(g++-aarch64-linux-gnu qemu-user
    libfltk1.3-dev:arm64 libgtest-dev:arm64 libpng-dev:arm64 libjpeg62-turbo-dev:arm64 zlib1g-dev:arm64)
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture arm64; else sudo dpkg --add-architecture arm64; fi
  fi
fi
if [ "${1:-}" = web ]; then
  # Debian's emscripten (with its LLVM, binaryen and Node's acorn for the
  # optimiser), chromium for the page's tests and benchmark, and npm, which
  # installs the tests' pinned playwright-core: Debian's, unless a Node of
  # another origin brought its own (Debian's npm would not install beside it).
  packages+=(emscripten chromium)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# apt-get, waiting while another package manager holds one of its locks, up to
# ten minutes in all, and saying so. Not left to apt-get: its update does not
# wait for the package lists' lock at all, and its install waits for dpkg's
# (DPkg::Lock::Timeout) without a word when quiet. A try that could not get a
# lock is made again.
give_up_at=$((SECONDS + 600))
apt_get() {
  local errors status waiting=""
  errors=$(mktemp)
  while :; do
    status=0
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$errors" || status=$?
    if [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$errors" && [ "$SECONDS" -lt "$give_up_at" ]; then
      [ -n "$waiting" ] ||
        echo "Waiting (up to ten minutes) for another package manager: $(grep -m1 'Could not get lock' "$errors" | sed 's/^E: //')"
      waiting=yes
      sleep 2
      continue
    fi
    [ -z "$waiting" ] || [ "$status" -ne 0 ] || echo "The lock is free: apt-get $1 went on"
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
  done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
