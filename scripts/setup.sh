#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages only) and builds into build/: the targets
# named as arguments (and what they depend on), or everything when none is named.
# Safe to run again: it installs only what is missing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libxlsxwriter-dev zlib1g-dev libcups2-dev libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core poppler-utils unzip
  postgresql-15 postgresql-15-orafce libpq-dev libqt6sql6-psql
  cups-daemon cups-client qpdf lintian file
  xvfb xdotool openbox xauth x11-utils imagemagick qt6-translations-l10n qt6-qpa-plugins libxcb-cursor0
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  # apt-get installs system-wide, which only root may do: say so before trying, rather than
  # failing half-way through with apt's lock error.
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    echo "setup: installing them needs root (apt-get); run this script as root, or install them first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

build_type="${ERP_BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${ERP_CMAKE_ARGS:-}
cmake --build build -j "${ERP_JOBS:-2}" ${1+--target "$@"}
