#!/usr/bin/env bash
# Peak and resident memory of the real program at the main menu and over a
# campaign's first minutes of play, headless and (when a display is given)
# under X: bench/memory.sh BUILD-FOLDER [MINUTES] [X-DISPLAY]
set -euo pipefail
build=${1:?build folder}
minutes=${2:-10}
display=${3:-}
export SDL_AUDIODRIVER=dummy
echo "== headless"
SDL_VIDEODRIVER=dummy "$build/bench/bench_memory" "$minutes"
if [ -n "$display" ]; then
  echo "== X on $display"
  env -u SDL_VIDEODRIVER DISPLAY="$display" "$build/bench/bench_memory" "$minutes"
fi
