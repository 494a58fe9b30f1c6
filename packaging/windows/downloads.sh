#!/usr/bin/env bash
# The Windows downloads, from a Windows build whose bin/ holds the two
# programs and the samples:
#   downloads.sh zip WINDOWS_BUILD   stereogram-windows.zip: the folder
#                                    stereogram\ with the programs, the
#                                    samples, README.txt, LICENSE.txt and the
#                                    licences of what is linked in
#   downloads.sh msi WINDOWS_BUILD LINUX_BUILD
#                                    stereogram.msi (Debian's wixl): the same
#                                    in Program Files\Stereogram, the programs
#                                    in bin\ and the samples in share\stereogram\,
#                                    with the icon that LINUX_BUILD drew
# The readme and the licences are text for Windows: CRLF line ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
kind=${1:?usage: downloads.sh zip|msi WINDOWS_BUILD}
build=$(cd "${2:?usage: downloads.sh zip|msi WINDOWS_BUILD}" && pwd)
version=$(sed -n 's/^project(stereogram VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

# The licences of what the programs carry: zlib (in the command line's PNG
# reader and writer), the mingw-w64 runtime with winpthreads, and GCC's
# runtime libraries, all linked in statically; as Debian ships them.
documents() {
  local to=$1
  mkdir -p "$to/licences"
  sed 's/$/\r/' "$here/README.txt" >"$to/README.txt"
  sed 's/$/\r/' "$root/LICENSE" >"$to/LICENSE.txt"
  sed 's/$/\r/' /usr/share/doc/libz-mingw-w64-dev/copyright >"$to/licences/zlib.txt"
  sed 's/$/\r/' /usr/share/doc/mingw-w64-common/copyright >"$to/licences/mingw-w64.txt"
  sed 's/$/\r/' /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright >"$to/licences/gcc-runtime.txt"
}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
case $kind in
  zip)
    mkdir "$stage/stereogram"
    cp -r "$build/bin/stereogram.exe" "$build/bin/stereogram-wizard.exe" "$build/bin/deepmaps" "$build/bin/textures" \
      "$stage/stereogram/"
    documents "$stage/stereogram"
    rm -f "$build/stereogram-windows.zip"
    (cd "$stage" && zip -qrX "$build/stereogram-windows.zip" stereogram)
    echo "$build/stereogram-windows.zip"
    ;;
  msi)
    mkdir -p "$stage/tree/bin" "$stage/tree/share/stereogram"
    cp "$build/bin/stereogram.exe" "$build/bin/stereogram-wizard.exe" "$stage/tree/bin/"
    cp -r "$build/bin/deepmaps" "$build/bin/textures" "$stage/tree/share/stereogram/"
    documents "$stage/tree"
    (cd "$stage/tree" && find share/stereogram -type f | sort |
      wixl-heat --prefix share/stereogram/ --directory-ref SamplesFolder --component-group Samples \
        --var var.SamplesDir) >"$stage/samples.wxs"
    (cd "$stage/tree" && find README.txt LICENSE.txt licences -type f | sort |
      wixl-heat --prefix "" --directory-ref INSTALLDIR --component-group Documents --var var.SourceDir) \
      >"$stage/documents.wxs"
    cp "${3:?usage: downloads.sh msi WINDOWS_BUILD LINUX_BUILD}/stereogram.ico" "$here/stereogram.wxs" "$stage/"
    # wixl takes the sources' paths from the folder it runs in.
    (cd "$stage" && wixl --arch x64 -D Version="$version" -D SourceDir=tree -D SamplesDir=tree/share/stereogram -D Icon=stereogram.ico \
      -o "$build/stereogram.msi" stereogram.wxs samples.wxs documents.wxs)
    echo "$build/stereogram.msi"
    ;;
  *) echo "usage: downloads.sh zip|msi WINDOWS_BUILD" >&2; exit 2 ;;
esac
