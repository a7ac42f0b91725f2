#!/usr/bin/env bash
# Builds the Debian package build/vandrel_<version>-1_<arch>.deb from the same
# tree and build folder as scripts/run.sh and scripts/test.sh (it builds first
# through scripts/setup.sh), with the install prefix /usr.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANDREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"

. "$root/scripts/install-missing.sh"
install_missing dpkg-dev file

cmake -S "$root" -B "$build" -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/vandrel_*.deb
