#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each of them
# for a while on a copy of its seed corpus (fuzz/corpus/<target>). Fails when
# a target crashes, leaks or breaks one of its checks; the input that did it
# is kept under build-fuzz/artifacts/.
#   VANDREL_FUZZ_SECONDS    seconds per target (default 10)
#   VANDREL_FUZZ_BUILD_DIR  build folder (default build-fuzz)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANDREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${VANDREL_FUZZ_SECONDS:-10}"
targets=(fuzz_datafile fuzz_calibration fuzz_cyclogram_k1 fuzz_cyclogram_k2 fuzz_descriptor_k1 fuzz_descriptor_k2 fuzz_partial fuzz_readrecord)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVANDREL_FUZZ=ON -DVANDREL_TESTS=OFF
cmake --build "$build" -j2 --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

failed=()
for target in "${targets[@]}"; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp "$root/fuzz/corpus/$target/"* "$corpus/"
    echo "== $target: $seconds s"
    if ! "$build/bin/$target" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$corpus"; then
        failed+=("$target")
    fi
done

if ((${#failed[@]})); then
    echo "Failed: ${failed[*]} (inputs in $artifacts)" >&2
    exit 1
fi
echo "All ${#targets[@]} fuzz targets ran $seconds s without a failure."
