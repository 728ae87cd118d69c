#!/usr/bin/env bash
# Fails, naming each place, where a C++ source of the repository differs from what clang-format
# makes of it with the checked-in .clang-format. `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "Every C++ source is formatted."
