#!/usr/bin/env bash
# Configures (once) and builds everything into build/: the program folder build/program/ and the
# tools in build/tools/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build -j "$(nproc)"
