#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs every test with ctest.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANDREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
cd "$build"
# The suites mostly wait on simulated gauges and time-outs: one per core.
if ! ctest --output-on-failure --timeout 600 -j"$(nproc)"; then
    # The full output of a failed suite scrolls far up a long log; its failed
    # checks are repeated here, at the end, where a reader of the log looks.
    echo "Failed checks:"
    grep -h -A2 -E "^FAIL!|Totals: .* [1-9][0-9]* failed" Testing/Temporary/LastTest.log | tail -n 60 || true
    exit 1
fi
