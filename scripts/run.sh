#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then starts the program beside two
# simulated gauges, one of each model, each with a day of recorded data.
# The gauges are unplugged when the program ends.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANDREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"

export VANDREL_PORTS_DIR="${VANDREL_PORTS_DIR:-$build/vandrel-ports}"
mkdir -p "$VANDREL_PORTS_DIR"

sims=()
stop_sims() {
    for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop_sims EXIT

"$build/bin/vandrel-gauge-sim" --model k1 --port gauge-k1 --record-length 86400 &
sims+=($!)
"$build/bin/vandrel-gauge-sim" --model k2 --port gauge-k2 --record-length 86400 &
sims+=($!)

"$build/bin/Vandrel" "$@"
