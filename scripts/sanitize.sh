#!/usr/bin/env bash
# Builds with the sanitizers and runs the tests there; any report fails the test that caused it.
#   scripts/sanitize.sh [TARGET... [-- TEST...]]
#       AddressSanitizer and UndefinedBehaviorSanitizer (leak detection on) in build-asan/:
#       everything, or only those targets and the tests of those names (the targets by default)
#   scripts/sanitize.sh --thread [TARGET... [-- TEST...]]
#       ThreadSanitizer in build-tsan/: by default the playback control's tests and those of the
#       play windows, the code that shares data with the render thread
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || { echo "setup failed"; exit 1; }
mode=address
if [ "${1:-}" = "--thread" ]; then
  mode=thread
  shift
fi
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
tests=("$@")
if [ "$mode" = thread ]; then
  dir=build-tsan
  sanitizers=thread
  [ ${#targets[@]} -eq 0 ] && targets=(gui_media_active_movie gui_study_play_window
    gui_study_listen gui_core_player_session gui_vcdplayer_console)
  # Libraries built without ThreadSanitizer hand data between their threads in ways it cannot
  # see: scripts/tsan.supp leaves their own memory functions unchecked, each with its reason.
  export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp:second_deadlock_stack=1"
else
  dir=build-asan
  sanitizers=address,undefined
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
fi
[ ${#tests[@]} -eq 0 ] && tests=("${targets[@]}")
flags="-fsanitize=$sanitizers -fno-omit-frame-pointer"
[ "$mode" = address ] && flags+=" -fno-sanitize-recover=undefined"
# gcc warns more under the sanitizers (false "may be used uninitialized"), so warnings stay
# warnings here; the main build keeps them errors. The sanitizer runtime intercepts dlopen, and
# glibc then searches the runtime's paths instead of the program's RUNPATH: executables get the
# older RPATH, which every dlopen of the process searches, so libDidiza32.so is found beside them.
link="-fsanitize=$sanitizers -Wl,--disable-new-dtags"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORA_WERROR=OFF \
  -DTAVORA_BENCHMARKS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" >/dev/null || exit 1
build=(cmake --build "$dir" -j "$(nproc)")
[ ${#targets[@]} -gt 0 ] && build+=(--target "${targets[@]}")
"${build[@]}" || { echo "FAILED: the sanitizer build did not complete"; exit 1; }
select=()
if [ ${#tests[@]} -gt 0 ]; then
  pattern=$(IFS='|'; echo "${tests[*]}")
  select=(-R "^($pattern)\$")
fi
run=(ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 900 "${select[@]}")
# Program tests need a display: a private X server when none is there.
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${run[@]}" | tee "$dir/ctest.log"
else
  "${run[@]}" | tee "$dir/ctest.log"
fi
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && echo "SANITIZED TESTS PASSED" || echo "SANITIZED TESTS FAILED"
exit "$status"
