#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang into build-fuzz/ and runs each for SECONDS (60 by
# default), starting from its committed corpus fuzz/corpus/<target>. New inputs go to a work corpus
# build-fuzz/corpus/<target>, never into the tree; a crash lands in build-fuzz/crashes/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   TARGET is a name like "srt" (all by default)
# Prints one line per target and fails when any target crashed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
build=build-fuzz
if [ ! -f $build/build.ninja ]; then
  cmake -S fuzz -B $build -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null ||
    { echo "FAILED: the fuzz targets cannot be configured (clang and libclang-rt-14-dev?)"; exit 1; }
fi
cmake --build $build -j "$(nproc)" >$build/build.log 2>&1 ||
  { cat $build/build.log; echo "FAILED: the fuzz targets did not build"; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
failed=0
for target in "${targets[@]}"; do
  work=$build/corpus/$target
  crashes=$build/crashes/$target
  log=$build/logs/$target.log
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
    -artifact_prefix="$root/$crashes/")
  [ -f "fuzz/dict/$target.dict" ] && options+=(-dict="$root/fuzz/dict/$target.dict")
  before=$(find "$crashes" -type f | wc -l)
  # The work corpus comes first: libFuzzer adds new inputs to the first folder only.
  (cd $build && "./fuzz_$target" "${options[@]}" "$root/$work" "$root/fuzz/corpus/$target") \
    >"$log" 2>&1
  status=$?
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+')
  found=$(($(find "$crashes" -type f | wc -l) - before))
  printf '%-10s executions %8s  coverage %5s  crashes %s\n' "$target" "${runs:-?}" "${cov:-?}" "$found"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|SUMMARY|^ *#[0-9]+ .* in ' "$log" | head -n 15
  fi
done
[ "$failed" -eq 0 ] && echo "FUZZING FOUND NOTHING" || echo "FUZZING FOUND CRASHES (see $build/logs)"
exit "$failed"
