#!/usr/bin/env bash
# What a user downloads for Windows:
#  - the zip holds the folder stereogram\ with the two programs, the samples,
#    README.txt, LICENSE.txt and the licences of what is linked in, and
#    nothing else; the MSI's files are the same, the programs in bin\ and the
#    samples in share\stereogram\;
#  - each program is stripped, and carries the icon in every size, its
#    version resource and the manifest (UTF-8 code page, long names);
#  - the command line gives the console back the code page it found.
#   downloads_test.sh WINDOWS_BUILD
# WINEPREFIX names the prefix that the run has booted.
set -euo pipefail
build=$(cd "${1:?usage: downloads_test.sh WINDOWS_BUILD}" && pwd)
zip=$build/stereogram-windows.zip msi=$build/stereogram.msi
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -s "$zip" ] || fail "no $zip: make windows builds it"
[ -s "$msi" ] || fail "no $msi: make msi builds it"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

documents="README.txt LICENSE.txt licences/gcc-runtime.txt licences/mingw-w64.txt licences/zlib.txt"
samples="deepmaps/cup.bmp deepmaps/ring.bmp deepmaps/sphere.bmp deepmaps/steps.bmp textures/02.bmp"
programs="stereogram.exe stereogram-wizard.exe"

# The zip's files, folders left out.
for name in $programs $samples $documents; do echo "stereogram/$name"; done | sort >"$work/expected"
unzip -Z1 "$zip" | grep -v '/$' | sort >"$work/listed"
diff "$work/expected" "$work/listed" >&2 || fail "the zip's files differ from the list (< missing, > unexpected)"

# The MSI's files by name (its File table), beside the zip's.
for name in $programs $samples $documents; do basename "$name"; done | sort >"$work/expected"
msiinfo export "$msi" File | tail -n +4 | cut -f3 | tr -d '\r' | sort >"$work/listed"
diff "$work/expected" "$work/listed" >&2 || fail "the MSI's files differ from the list (< missing, > unexpected)"
# Its folders: the installed layout that the wizard recognises.
msiinfo export "$msi" Directory | tr -d '\r' | cut -f3 | sort -u >"$work/folders"
for folder in Stereogram bin share stereogram deepmaps textures licences; do
  grep -qx "$folder" "$work/folders" || fail "the MSI has no folder $folder"
done

# The texts are for Windows: CRLF line ends, and the readme in Russian.
unzip -qd "$work/unzipped" "$zip"
for name in $documents; do
  [ "$(grep -c $'\r$' "$work/unzipped/stereogram/$name")" = "$(wc -l <"$work/unzipped/stereogram/$name")" ] ||
    fail "$name has lines without CRLF"
done
grep -q 'stereogram-wizard.exe' "$work/unzipped/stereogram/README.txt" && grep -q 'Как смотреть' "$work/unzipped/stereogram/README.txt" ||
  fail "README.txt does not say which program to start and how to look"
grep -q 'the stereogram developers' "$work/unzipped/stereogram/LICENSE.txt" || fail "LICENSE.txt names no copyright holder"

for program in $programs; do
  exe="$work/unzipped/stereogram/$program"
  x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug' && fail "$program has debug sections"
  [ -z "$(x86_64-w64-mingw32-nm "$exe" 2>/dev/null | head -1)" ] || fail "$program has symbols"
  resources=$(x86_64-w64-mingw32-windres -i "$exe" -J coff -O rc)
  [ "$(grep -c 'RT_ICON \*/' <<<"$resources")" = 8 ] || fail "$program has not the icon's 8 sizes"
  grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "$program has no icon"
  grep -q "VALUE \"OriginalFilename\", \"$program\"" <<<"$resources" || fail "$program has no version resource naming it"
  grep -q 'RT_MANIFEST' <<<"$resources" || fail "$program has no manifest"
  grep -aq '<activeCodePage[^>]*>UTF-8</activeCodePage>' "$exe" || fail "$program's manifest sets no UTF-8 code page"
  grep -aq '<longPathAware[^>]*>true</longPathAware>' "$exe" || fail "$program's manifest takes no long names"
done

# The console's code page after the command line, in a console of its own
# (a terminal, so that Wine gives the program one).
pages=$(cd "$work/unzipped/stereogram" &&
  script -qec 'wine cmd /c "chcp 866 & stereogram.exe --help > nul & chcp"' /dev/null </dev/null 2>&1 |
  tr -d '\r' | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | grep -o 'code page: [0-9]*' | tr '\n' ' ')
[ "$pages" = "code page: 866 code page: 866 " ] || fail "the console's code page before and after the command line: $pages"
echo "ok: the zip's and the MSI's files, stripped programs with icon, version and manifest, the console's code page given back"
