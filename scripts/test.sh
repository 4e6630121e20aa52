#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "${ERP_JOBS:-2}" --timeout 300
