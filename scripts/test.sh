#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs every test with ctest.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANDREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --timeout 600
