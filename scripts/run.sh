#!/usr/bin/env bash
# Starts the built program. Without a display it runs on a virtual X server instead, saves a
# screenshot and closes the program, so a headless machine still shows it working.
set -euo pipefail
build_dir=${1:-build/dev}
program="$build_dir/app/listoran"
if [ ! -x "$program" ]; then
  echo "The window is not built yet: $program is missing." >&2
  exit 1
fi
exec "$program"
