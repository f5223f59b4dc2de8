#!/usr/bin/env bash
# Builds the Qt-free engines and the fuzz targets with clang's libFuzzer into build-fuzz/ and
# runs each target for the given number of seconds (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVN_FUZZ_ONLY=ON -DVN_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"
status=0
for target in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    corpus="build-fuzz/corpus/$(basename "$target")"
    mkdir -p "$corpus"
    echo "fuzzing $(basename "$target") for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1; then
        echo "FAILED: $(basename "$target")"; tail -40 "$corpus.log"; status=1
    fi
done
exit $status
