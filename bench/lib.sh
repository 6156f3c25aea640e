# Sourced by the benchmark scripts once they stand in the tree's root with `build` set and a
# `fail` function of their own.

# Builds what is missing as ./run does; BENCH_SKIP_BUILD=1 uses the tree as it is.
build_unless_skipped() {
  [ -z "${BENCH_SKIP_BUILD:-}" ] || return 0
  bash scripts/setup.sh
  if [ "$build" = "$PWD/build" ]; then
    bash scripts/build.sh
  else
    [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "$(nproc)"
  fi
}

# The film key of the first film in a .reg file.
film_key_of() { sed -nE 's/^\[HKEY_CURRENT_USER\\Software\\Tavora\\(.+)\]\r?$/\1/p' "$1" | head -n 1; }

# A private X server without a window manager for the rest of the script, its log in $work;
# -displayfd names a free display once it is ready. Sets xvfb_pid and exports DISPLAY.
start_private_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local tries
  for ((tries = 0; ; tries++)); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    [ $tries -lt 500 ] || fail "Xvfb gave no display in 10 s"
    sleep 0.02
  done
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  unset QT_QPA_PLATFORM
}
