#!/usr/bin/env bash
# Installs what Varnolt needs, builds it and runs every test: unit, integration and window tests
# (offscreen), end-to-end tests under a private X server, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

# Unit, integration, window and end-to-end tests. The end-to-end ones need the X server.
bash scripts/with-display.sh ctest --test-dir build --output-on-failure -j2

# The Windows desktop backend must always compile (MinGW-w64 cross compiler).
bash scripts/cross-win32.sh

# The fuzz targets are built with clang's libFuzzer and each run for a few seconds.
bash scripts/fuzz.sh "${VN_FUZZ_SECONDS:-10}"
