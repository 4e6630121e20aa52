#!/usr/bin/env bash
# Sets up, builds and runs the host's main job headless on the embedded default database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
exec build/bin/erp-host demo "$@"
