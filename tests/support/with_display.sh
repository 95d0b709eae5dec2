#!/bin/sh
# Runs a program on the display there is, or on a private virtual display (Xvfb) when there is
# none, so tests that open windows run the same on a desktop and on a machine without a screen.
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "with_display.sh: no DISPLAY and no xvfb-run (scripts/setup.sh installs xvfb)" >&2
  exit 1
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
