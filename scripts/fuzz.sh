#!/usr/bin/env bash
# Builds the Qt-free engines and the fuzz targets with clang's libFuzzer into build-fuzz/ and
# runs each target for the given number of seconds (default 10), starting from its seeds in
# tests/fuzz/corpus/<target> and the inputs earlier runs found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVN_FUZZ_ONLY=ON -DVN_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"
status=0
for target in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name="$(basename "$target")"
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    # Seeds of our own, read but never written: new inputs go to the build's corpus.
    seeds=()
    [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
    echo "fuzzing $name for ${seconds}s"
    # A failing input is kept beside the corpus (build-fuzz/corpus/<target>-crash-...).
    if ! "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$corpus-" \
        "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1; then
        echo "FAILED: $name"; tail -40 "$corpus.log"; status=1
    fi
done
exit $status
