#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it:
#  1. msiexec /i puts the programs in Program Files\Stereogram\bin, the
#     samples in share\stereogram beside them, the readme and the licences,
#     a Start-menu entry for the wizard and an uninstall entry.
#  2. The installed wizard, started from another folder, works in the user's
#     %LOCALAPPDATA%\stereogram: it copies the samples there on its first
#     start, and the default names take it through the three pages to
#     rendered\cup.bmp there, the Linux command line's bytes.
#  3. msiexec /x leaves nothing in Program Files, no Start-menu entry and no
#     uninstall entry; the user's folder stays theirs.
#   installer_under_wine.sh MSI LINUX_BIN
# WINEPREFIX names the prefix that the run has booted.
set -euo pipefail
msi=$(realpath "${1:?usage: installer_under_wine.sh MSI LINUX_BIN}")
linux_bin=$(cd "${2:?usage: installer_under_wine.sh MSI LINUX_BIN}" && pwd)
[ -s "$msi" ] || { echo "FAIL: no $msi: make msi builds it" >&2; exit 1; }

export WIZARD=stereogram-wizard.exe WIZARD_LAUNCHER=wine WINDOW_CLASS=stereogram-wizard.exe
export FRAME_LEFT=4 FRAME_TOP=23 TIMEOUT=${TIMEOUT:-60} E2E_TOOLS=$linux_bin
source "$(dirname "$0")/../e2e/x_session.sh"
trap x_session_stop EXIT

windows_path() { wine cmd /c echo "$1" | tr -d '\r'; }
installed=$(winepath -u 'C:\Program Files\Stereogram' | sed 's:/*$::')
user_folder="$(winepath -u "$(windows_path '%LOCALAPPDATA%')" | sed 's:/*$::')/stereogram"
menu_entries() { find "$(winepath -u 'C:\')" -name 'Stereogram.lnk' 2>/dev/null; }
uninstall_entry() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    grep -c 'DisplayName *REG_SZ *Stereogram$' || true
}
rm -rf "$user_folder"

# ---- 1. installing
wineserver -w
wine msiexec /i "$msi" /qn || fail "msiexec /i failed with status $?"
for file in bin/stereogram-wizard.exe bin/stereogram.exe share/stereogram/deepmaps/cup.bmp \
  share/stereogram/textures/02.bmp README.txt LICENSE.txt licences/zlib.txt licences/mingw-w64.txt \
  licences/gcc-runtime.txt; do
  [ -s "$installed/$file" ] || fail "the installer put no $file in $installed"
done
[ "$(menu_entries | wc -l)" = 1 ] || fail "no Start-menu entry for the wizard: $(menu_entries)"
[ "$(uninstall_entry)" = 1 ] || fail "no uninstall entry for Stereogram"
echo "ok: installed into Program Files with a Start-menu entry and an uninstall entry"

# ---- 2. the installed wizard through the three pages with the default names
wineserver -w
x_session_start "$installed/bin" "$user_folder"
wait_for_window "Шаг 1: Выбор файлов"
[ -s "$user_folder/deepmaps/cup.bmp" ] && [ -s "$user_folder/textures/02.bmp" ] ||
  fail "the wizard did not copy the samples into $user_folder"
sleep 0.5
click_on NextButton
wait_for_window "Шаг 2: Настройка стереограммы"
sleep 0.5
click_on NextButton
wait_for_window "Шаг 3: Генерация стереограммы"
wait_for_lines_in ListBox1 4
click_on StartButton
wait_for_lines_in ListBox1 6
result="$user_folder/rendered/cup.bmp"
[ -s "$result" ] || fail "no $result after the run"
"$linux_bin/stereogram" "$user_folder/deepmaps/cup.bmp" "$WORK/cli.bmp" >/dev/null || fail "the Linux command line failed"
cmp -s "$result" "$WORK/cli.bmp" || fail "the installed wizard's result differs from the command line's"
[ -z "$(find "$installed" -newer "$msi" -path '*rendered*')" ] || fail "the wizard wrote into Program Files"
click_on CancelButton
wait_for_window "Confirm"
xdotool key Return
wait_for_exit
x_session_stop
echo "ok: the installed wizard made rendered\\cup.bmp in %LOCALAPPDATA%\\stereogram from the samples it copied there"

# ---- 3. uninstalling
wineserver -w
wine msiexec /x "$msi" /qn || fail "msiexec /x failed with status $?"
[ ! -e "$installed" ] || fail "msiexec /x left $(find "$installed" | head -5)"
[ -z "$(menu_entries)" ] || fail "msiexec /x left the Start-menu entry $(menu_entries)"
[ "$(uninstall_entry)" = 0 ] || fail "msiexec /x left the uninstall entry"
[ -s "$result" ] || fail "msiexec /x took the user's own pictures"
rm -rf "$user_folder"
echo "ok: msiexec /x left nothing in Program Files, the Start menu or the uninstall list"
echo "1 passed, 0 failed"
