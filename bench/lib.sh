# Sourced by the benchmark scripts once they stand in the tree's root with `build` set, `bench`
# naming the benchmark and `program_log` the file their program's output goes to.

# Ends the script with a message and the last output of the program it ran.
fail() {
  echo "bench/$bench: $*" >&2
  if [ -s "${program_log:-}" ]; then
    echo "the program's last output:" >&2
    tail -n 20 "$program_log" >&2
  fi
  exit 1
}

# The EXIT trap of a script with a `work` folder: after a failure the program, window watchers
# and the X server may still run, all of them the script's own.
cleanup() {
  local running pids
  running=$(jobs -p)
  mapfile -t pids <<<"$running"
  [ -z "$running" ] || kill "${pids[@]}" 2>/dev/null || true
  [ -z "${program_pid:-}" ] || kill "$program_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}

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
start_private_xvfb() { # [screen, WIDTHxHEIGHTxDEPTH; 1280x1024x24]
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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

# What follows serves the scripts that watch a program's windows and CPU time. They set `work`,
# `xwindow` (bench_xwindow), `window_timeout`, `settle_seconds` and `film_seconds`, call
# start_private_xvfb and open_pause, and keep the program they started in `program_pid`.

# Ticks of utime+stime of a process, all its threads.
cpu_ticks() {
  local stat rest fields
  stat=$(<"/proc/$1/stat")
  rest=${stat##*) }
  read -r -a fields <<<"$rest"
  echo $((fields[11] + fields[12]))
}
clock_tick=$(getconf CLK_TCK)

# Lets pause wait <seconds> without starting a process, so that waiting adds no load to what is
# measured.
open_pause() {
  mkfifo "$work/pause"
  exec {pause_fd}<>"$work/pause"
}
pause() { read -r -t "$1" -u "$pause_fd" || true; }

# Whether the process runs (a child that ended but was not yet waited for does not).
alive() { # <pid>
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Starts watching for a window; the watcher says "ready" before the program is started, so the
# window cannot slip by.
watch_window() { # <name> exact|prefix <caption> [timeout seconds]
  : >"$work/$1.window"
  "$xwindow" wait "$2" "$3" "${4:-$window_timeout}" >"$work/$1.window" &
  printf -v "watcher_$1" %s $!
  local line
  for ((tries = 0; ; tries++)); do
    read -r line <"$work/$1.window" && [ "$line" = ready ] && return 0
    [ $tries -lt 500 ] || fail "the window watcher did not start"
    pause 0.01
  done
}

# Waits for the window <name>; sets ms_<name> to the milliseconds from <start> (seconds, as
# $EPOCHREALTIME) to the window mapped and window_<name> to its id.
wait_window() { # <name> <start>
  local watcher="watcher_$1" stamp id
  while alive "${!watcher}"; do
    if ! alive "$program_pid"; then
      pause 0.2 # the watcher may still be reporting a window shown just before the end
      alive "${!watcher}" && fail "the program ended before its $1 window showed"
      break
    fi
    pause 0.05
  done
  wait "${!watcher}" || fail "no $1 window within $window_timeout s"
  read -r stamp id < <(sed -n 2p "$work/$1.window")
  printf -v "window_$1" %s "$id"
  printf -v "ms_$1" %s "$(awk -v ns="$stamp" -v start="$2" 'BEGIN { printf "%.0f", (ns / 1e9 - start) * 1000 }')"
}

# Sets cpu_program and cpu_xserver to the CPU seconds per film second of the program and of the X
# server over one stretch of the film, after settle_seconds.
measure_cpu() {
  pause "$settle_seconds"
  local p0 x0 t0 p1 x1 t1
  p0=$(cpu_ticks "$program_pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$EPOCHREALTIME
  pause "$film_seconds"
  if ! alive "$program_pid"; then
    wait "$program_pid"
    fail "the program ended during the film (exit status $?)"
  fi
  p1=$(cpu_ticks "$program_pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$EPOCHREALTIME
  read -r cpu_program cpu_xserver < <(awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v hz="$clock_tick" \
    -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.3f %.3f\n", p / hz / (t1 - t0), x / hz / (t1 - t0) }')
}

# Closes the program's window and waits up to 10 s for the program to end.
close_program() { # <window id>
  "$xwindow" close "$1"
  for ((tries = 0; tries < 200; tries++)); do
    alive "$program_pid" || break
    pause 0.05
  done
  if alive "$program_pid"; then
    echo "  (the program was still running 10 s after its window was closed; stopped it)" >&2
    kill "$program_pid"
  fi
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { print low "-" high }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
