#!/bin/sh
# The Windows program started where no WebView2 runtime exists, on a display
# (Xvfb): a message box titled with the window's title tells the user; the
# program waits for it, and once it is closed still reports the missing
# runtime on standard error and ends with a failure status.
# Usage: runtime_missing_box.sh <wine> <exe> <product> <title>   (run under xvfb-run)
set -u
wine=$1 exe=$2 product=$3 title=$4
err=$(mktemp)
trap 'rm -f "$err"' EXIT

"$wine" "$exe" 2>"$err" &
pid=$!
box=$(timeout 90 xdotool search --sync --name "^$title\$" | head -1)
if [ -z "$box" ]; then
  kill "$pid" 2>/dev/null
  echo "no window titled '$title' appeared" >&2
  exit 1
fi
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the program ended while its message box was still open" >&2
  exit 1
fi
xdotool windowfocus --sync "$box" key Return
wait "$pid"
status=$?
echo "exit status: $status"
cat "$err"
if [ "$status" -eq 0 ]; then
  echo "expected a failure status after the box was closed" >&2
  exit 1
fi
if ! grep -q "error while running $product: .*WebView2" "$err"; then
  echo "standard error does not report the missing WebView2 runtime" >&2
  exit 1
fi
