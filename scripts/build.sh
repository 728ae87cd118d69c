#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh DIR [cmake options...]
# The build runs as many jobs as the machine has processors, or CMAKE_BUILD_PARALLEL_LEVEL's
# number where the caller sets it (CMake reads it itself).
set -euo pipefail
dir=$1; shift
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@" >/dev/null
if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
  cmake --build "$dir"
else
  cmake --build "$dir" --parallel "$(nproc)"
fi
