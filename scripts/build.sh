#!/usr/bin/env bash
# Configures and builds everything into build/: the program folder build/program/ and the tools in
# build/tools/. The folder is configured again whenever it was configured with other options than
# these (by hand, or by an older version of this script).
set -euo pipefail
cd "$(dirname "$0")/.."
options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DTAVORA_BENCHMARKS=ON -DTAVORA_WERROR=ON)
configured() {
  [ -f build/build.ninja ] || return 1
  local option
  for option in "${options[@]}"; do
    option=${option#-D}
    grep -qx "${option%%=*}:[A-Z]*=${option#*=}" build/CMakeCache.txt || return 1
  done
}
configured || cmake -S . -B build -G Ninja "${options[@]}" >/dev/null
cmake --build build -j "$(nproc)"
