#!/usr/bin/env bash
# Runs a command on an X server of its own: an Xvfb of 1024 x 768 at 24 bits on a display
# number it picks itself (so that runs side by side never meet), which ends with the
# command, and with this script however it ends (a test runner's time-out kills it with
# SIGKILL, which no trap sees: the server is asked for SIGKILL when its parent goes).
# With TOVREL_XVFB_NO_GLX=1 the server has no GLX, and SDL draws with its software renderer.
set -euo pipefail
for tool in Xvfb setpriv; do
  command -v "$tool" > /dev/null || { echo "$tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done
dir=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2> /dev/null || true; wait "$xvfb" 2> /dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
extra=()
if [ "${TOVREL_XVFB_NO_GLX:-}" = 1 ]; then extra=(-extension GLX); fi
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "${extra[@]}" 3> "$dir/display" > "$dir/xvfb.log" 2>&1 &
xvfb=$!
number=
read -r number < "$dir/display" || true
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
