#!/usr/bin/env bash
# Installs what Varnolt needs, builds it and starts it on a data folder
# (default: ~/VarnoltData; created when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
data_folder="${1:-$HOME/VarnoltData}"
bash scripts/install-deps.sh
bash scripts/build.sh
mkdir -p "$data_folder"
exec ./build/vault/varnolt "Data=$data_folder"
