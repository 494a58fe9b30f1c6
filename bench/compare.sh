#!/usr/bin/env bash
# The whole command beside Netpbm's pamstereogram on the same depth maps, and
# beside the Windows build's command under Wine when its folder is given.
#   bash bench/compare.sh BINDIR [WINDOWS_BINDIR]
# For each size (COMPARE_SIZES, default "600 2000 4000 8000") it draws an
# elliptic depth map (PGM for the peer, 8-bit palette BMP for us), then times
# random dots (ours: stereogram MAP OUT; peer: pamstereogram -color) and a
# texture (ours: --texture, a 24-bit BMP as tall as the map; peer: -patfile
# with the same 128-pixel-wide pattern), and random dots into a PNG result
# (ours only). Each command runs once untimed, then
# COMPARE_RUNS times (default 5), into a file removed before each run; the
# table gives the median wall time and the largest peak RSS. Everything is
# made in a temporary folder that is removed at the end, the Wine prefix too.
# Wine is not Windows: its figures say what Wine makes of the program.
# Then bench/paired.sh: PNG beside BMP and the frames beside their byte
# floor, in interleaved pairs.
set -euo pipefail

bindir=${1:?usage: compare.sh BINDIR}
bindir=$(cd "$bindir" && pwd)
sizes=${COMPARE_SIZES:-600 2000 4000 8000}
runs=${COMPARE_RUNS:-5}
ours=$bindir/stereogram
windows=""
if [[ -n ${2:-} ]]; then
  windows=$(cd "$2" && pwd)/stereogram.exe
  [[ -x $windows ]] || { echo "compare.sh: no $windows; make windows first" >&2; exit 1; }
fi
texture=$bindir/textures/02.bmp

for tool in pgmramp ppmtobmp bmptopnm pamcut pnmtile pamstereogram; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (Debian netpbm)" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "compare.sh: /usr/bin/time is missing (Debian time)" >&2; exit 1; }
[[ -x $ours && -f $texture ]] || { echo "compare.sh: no $ours or $texture; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -n $windows ]]; then
  # One prefix, booted before anything is timed.
  export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >/dev/null 2>&1
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fi

# Runs the command once, then $runs times timed; prints "median-seconds
# peak-kilobytes". $1 is the file the command writes, removed before each run;
# with $2 = stdout the command's standard output goes there (else it is
# discarded). The untimed run absorbs the first run after the other program's:
# on the virtual machine we measure on, that one took up to three times as long.
measure() {
  local out=$1 sink=/dev/null
  [[ $2 == stdout ]] && sink=$out
  shift 2
  rm -f "$out"
  "$@" >"$sink"
  local times=() peak=0 start end rss
  for ((i = 0; i < runs; ++i)); do
    rm -f "$out"
    # Bash's own clock: a date process on each side would add its start-up to the time.
    start=${EPOCHREALTIME/[.,]/}
    /usr/bin/time -f %M -o "$work/rss" "$@" >"$sink"
    end=${EPOCHREALTIME/[.,]/}
    times+=($((end - start)))
    rss=$(tail -1 "$work/rss")
    ((rss > peak)) && peak=$rss
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  echo "$(awk -v us="$median" 'BEGIN { printf "%.4f", us / 1e6 }') $peak"
}

bmptopnm "$texture" 2>/dev/null | pamcut -width 128 >"$work/pattern.ppm"

printf '%-6s %-10s %9s %9s %9s %9s %7s %8s %9s\n' size picture "ours ms" "ours MP/s" "peer ms" "peer MP/s" ratio "ours B/px" "Wine ms"
for n in $sizes; do
  pgmramp -ellipse "$n" "$n" >"$work/map.pgm"
  ppmtobmp -bpp 8 "$work/map.pgm" >"$work/map.bmp" 2>/dev/null
  bits=$(od -An -tu2 -j28 -N2 "$work/map.bmp" | tr -d ' ')
  [[ $bits == 8 ]] || { echo "compare.sh: ppmtobmp wrote $bits bits per pixel, not 8" >&2; exit 1; }
  pnmtile 128 "$n" "$work/pattern.ppm" | ppmtobmp -bpp 24 >"$work/texture.bmp" 2>/dev/null
  sync  # the inputs on disk, so that no writing-back runs beside the timed commands

  for picture in random-dot textured png; do
    peer_s=""
    if [[ $picture == png ]]; then
      # Random dots into a PNG result: the PNG writer's share (the peer has no such result).
      read -r our_s our_kb < <(measure "$work/ours.png" file "$ours" "$work/map.bmp" "$work/ours.png")
      [[ -n $windows ]] && read -r win_s _ < <(measure "$work/win.png" file wine "$windows" "$work/map.bmp" "$work/win.png")
    elif [[ $picture == random-dot ]]; then
      read -r our_s our_kb < <(measure "$work/ours.bmp" file "$ours" "$work/map.bmp" "$work/ours.bmp")
      read -r peer_s peer_kb < <(measure "$work/peer.ppm" stdout pamstereogram -color "$work/map.pgm")
      [[ -n $windows ]] && read -r win_s _ < <(measure "$work/win.bmp" file wine "$windows" "$work/map.bmp" "$work/win.bmp")
    else
      read -r our_s our_kb < <(measure "$work/ours.bmp" file "$ours" --texture "$work/texture.bmp" "$work/map.bmp" "$work/ours.bmp")
      read -r peer_s peer_kb < <(measure "$work/peer.ppm" stdout pamstereogram -patfile "$work/pattern.ppm" "$work/map.pgm")
      [[ -n $windows ]] && read -r win_s _ < <(measure "$work/win.bmp" file wine "$windows" --texture "$work/texture.bmp" "$work/map.bmp" "$work/win.bmp")
    fi
    awk -v n="$n" -v p="$picture" -v os="$our_s" -v ps="$peer_s" -v kb="$our_kb" -v ws="${windows:+$win_s}" 'BEGIN {
      mp = n * n / 1e6
      if (ps == "") printf "%-6s %-10s %9.1f %9.0f %9s %9s %7s %8.1f %9s\n", n, p, os * 1000, mp / os, "-", "-", "-", kb * 1024 / (n * n), ws == "" ? "-" : sprintf("%.1f", ws * 1000)
      else printf "%-6s %-10s %9.1f %9.0f %9.1f %9.0f %7.1f %8.1f %9s\n", n, p, os * 1000, mp / os, ps * 1000, mp / ps, ps / os, kb * 1024 / (n * n), ws == "" ? "-" : sprintf("%.1f", ws * 1000)
    }'
  done
  rm -f "$work"/map.* "$work"/texture.bmp "$work"/ours.bmp "$work"/ours.png "$work"/peer.ppm "$work"/win.bmp "$work"/win.png
done
echo "ratio: the peer's wall time over ours; B/px: our peak resident bytes per depth-map pixel;"
echo "Wine ms: the Windows build's command under Wine (Wine is not Windows)"

bash "$(dirname "$0")/paired.sh" "$bindir"
