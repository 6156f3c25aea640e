#!/usr/bin/env bash
# Builds the programs and tools alone (no tests) into build-package/ and makes the Debian package
# there: build-package/tavora_<version>_<architecture>.deb. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build-package
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
fi
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB > /dev/null)
ls "$PWD/$build"/tavora_*.deb
