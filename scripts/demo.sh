#!/usr/bin/env bash
# Sets up, builds and runs the host's main job headless on the embedded default database. Only
# what the demo runs is built: erp-host with the platform libraries it links, and the library it
# loads at run time (libexpedicao.so); scripts/test.sh builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh erp-host expedicao
export QT_QPA_PLATFORM=offscreen
exec build/bin/erp-host demo "$@"
