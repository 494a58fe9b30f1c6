#!/usr/bin/env bash
# The Debian package as lintian sees it: made by CPack from this build and
# given to the installed lintian with
#   lintian --fail-on error,warning PACKAGE
# What lintian 2.116.3+deb12u1 (Debian 12) answered about it is kept here: no
# error and no warning (exit 0). With -I --pedantic it adds only information:
# binary-has-unneeded-section .comment, hardening-no-bindnow and
# hardening-no-fortify-functions, each for both programs.
#
# With that version a complaint is a fault of the package. Another version has
# checks of its own, which are its affair: its complaint skips the test
# (exit 77) with what it said.
#
# usage: lintian_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "${1:?usage: lintian_test.sh BUILD_DIR VERSION}" && pwd)
version=${2:?usage: lintian_test.sh BUILD_DIR VERSION}
answered_by=2.116.3+deb12u1

command -v lintian >/dev/null || { echo "SKIP: lintian is not installed (tools/install-deps.sh installs it)"; exit 77; }
installed=$(dpkg-query -W -f='${Version}' lintian)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; echo "FAIL: cpack failed" >&2; exit 1; }
deb="$work/out/stereogram_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
# Run as root it warns of that on its standard error, which is no tag.
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" >"$work/said" || true
if [ "$status" -eq 0 ]; then
  echo "PASS: lintian $installed finds no error or warning in $(basename "$deb")"
  cat "$work/said"
  exit 0
fi
if [ "$installed" = "$answered_by" ]; then
  cat "$work/said" >&2
  echo "FAIL: lintian $installed, which passed the package before, complains (exit $status)" >&2
  exit 1
fi
echo "SKIP: lintian $installed (the package was passed by $answered_by) complains (exit $status):"
cat "$work/said"
exit 77
