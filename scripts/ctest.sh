#!/usr/bin/env bash
# Runs the whole test suite of build/; ./test wraps it in a private X server when there is no
# display.
cd "$(dirname "$0")/.."
exec ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
