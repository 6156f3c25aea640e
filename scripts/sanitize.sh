#!/usr/bin/env bash
# Builds everything into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer (leak
# detection on) and runs every test there. Any report fails the test that caused it.
#   scripts/sanitize.sh                      everything
#   scripts/sanitize.sh TARGET... [-- TEST...] only those targets, and the tests of those names
#                                            (the targets by default)
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || { echo "setup failed"; exit 1; }
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# gcc warns more under the sanitizers (false "may be used uninitialized"), so warnings stay
# warnings here; the main build keeps them errors. The sanitizer runtime intercepts dlopen, and
# glibc then searches the runtime's paths instead of the program's RUNPATH: executables get the
# older RPATH, which every dlopen of the process searches, so libDidiza32.so is found beside them.
link="-fsanitize=address,undefined -Wl,--disable-new-dtags"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORA_WERROR=OFF \
  -DTAVORA_BENCHMARKS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" >/dev/null || exit 1
targets=()
tests=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
tests=("$@")
[ ${#tests[@]} -eq 0 ] && tests=("${targets[@]}")
build=(cmake --build build-asan -j "$(nproc)")
[ ${#targets[@]} -gt 0 ] && build+=(--target "${targets[@]}")
"${build[@]}" || { echo "FAILED: the sanitizer build did not complete"; exit 1; }
select=()
if [ ${#tests[@]} -gt 0 ]; then
  pattern=$(IFS='|'; echo "${tests[*]}")
  select=(-R "^($pattern)\$")
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
run=(ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900 "${select[@]}")
# Program tests need a display: a private X server when none is there.
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${run[@]}" | tee build-asan/ctest.log
else
  "${run[@]}" | tee build-asan/ctest.log
fi
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && echo "SANITIZED TESTS PASSED" || echo "SANITIZED TESTS FAILED"
exit "$status"
