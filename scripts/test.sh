#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: offscreen first, then the window tests, each
# on an X display of its own (scripts/x_display.sh), one at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "${ERP_JOBS:-2}" --timeout 300 -LE display
ctest --test-dir build --output-on-failure -j1 --timeout 600 -L display

# The fuzz targets in a sanitized build of their own (only what the targets need is built): the
# dialect, and the PDF update appended to a finished report. The runs are repeatable: a fixed seed
# and a fixed number of inputs over the committed corpus, so a commit's result does not depend on
# luck; exploring further (another seed, more time) is a developer's run, described in README.md.
# Needs clang with libFuzzer.
if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DERP_FUZZ=ON -DERP_BENCH=OFF ${ERP_CMAKE_ARGS:-}
  cmake --build build-fuzz -j "${ERP_JOBS:-2}" --target dialect_fuzz pdf_outline_fuzz
  findings="$(mktemp -d)"
  trap 'rm -rf "$findings"' EXIT
  build-fuzz/bin/dialect_fuzz -seed="${ERP_FUZZ_SEED:-1}" -runs="${ERP_FUZZ_RUNS:-30000}" -max_total_time=600 -timeout=1 -detect_leaks=0 \
    -rss_limit_mb=2048 -max_len=8192 -artifact_prefix=build-fuzz/ "$findings" fuzz/corpus
  mkdir -p "$findings/pdf"
  build-fuzz/bin/pdf_outline_fuzz -seed="${ERP_FUZZ_SEED:-1}" -runs="${ERP_FUZZ_RUNS:-30000}" -max_total_time=600 -timeout=1 -detect_leaks=0 \
    -rss_limit_mb=2048 -max_len=4096 -artifact_prefix=build-fuzz/ "$findings/pdf" fuzz/pdf_corpus
else
  echo "test: clang++ not found; the fuzz targets did not run" >&2
fi
