#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as CI does:
# lintian reports no errors, the AppStream metainfo validates, and the
# vandrel-cli unpacked from the package lists its plug-ins and reads a gauge
# of the simulator unpacked beside it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANDREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/package.sh"

. "$root/scripts/install-missing.sh"
install_missing lintian appstream

deb="$(ls "$build"/vandrel_*.deb)"
echo "== lintian $deb"
lintian --fail-on error --allow-root "$deb"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$build/packaging/com.corvane.Vandrel.metainfo.xml"

work="$(mktemp -d)"
sim=""
cleanup() {
    if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$work/root"
cli="$work/root/usr/bin/vandrel-cli"
echo "== the unpacked vandrel-cli: drivers"
drivers="$("$cli" drivers)"
echo "$drivers"
[ "$(echo "$drivers" | wc -l)" -eq 2 ] || { echo "expected two plug-ins" >&2; exit 1; }

echo "== the unpacked vandrel-cli reads the unpacked simulator's gauge"
export VANDREL_PORTS_DIR="$work/ports"
mkdir -p "$VANDREL_PORTS_DIR" "$work/read"
"$work/root/usr/bin/vandrel-gauge-sim" --model k1 --port package-check --record-length 3600 &
sim=$!
for _ in $(seq 50); do [ -e "$VANDREL_PORTS_DIR/package-check" ] && break; sleep 0.1; done
"$cli" read --folder "$work/read" --wait 10 --no-archive
ls "$work"/read/*.kdt
