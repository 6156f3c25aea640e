#!/usr/bin/env bash
# Classroom benchmark: how fast the classroom starts, and what playing the demo film costs it
# next to the plain mpv player on the same file.
#
#   bench/classroom/run.sh
#
# Builds what is missing (as ./run does; TAVORA_BUILD_DIR=<dir> uses another build tree,
# BENCH_SKIP_BUILD=1 uses the tree as it is; scripts/setup.sh installs mpv), then
# under its own Xvfb server, BENCH_RUNS times each (default 5):
#   - starts `Tavora 2 <FilmKey>` on the demo film (drive d is build/disc/, or $BENCH_DRIVES, for
#     example a Video CD image of it), with a private registry holding only the demo film and a
#     private runtime folder (so a classroom the user has open does not count as "already
#     running"); measures the time from the start to the console "Tavora" mapped and to
#     the play window "Tavora - <title>" mapped;
#   - starts `mpv --no-config --ao=null --vo=x11 --hwdec=no` on build/disc/MPEGAV/AVSEQ01.DAT:
#     software decoding and X11 (shared-memory) images, which is the path the classroom takes
#     too (libmpv decodes in software, Qt puts its frames into an X11 window); both show the film
#     at its display size, 384x288 (the classroom's play window adds its subtitle bands below);
#     measures the time from its start to its window mapped;
#   - after the film window is up and BENCH_SETTLE_SECONDS (default 1) have passed, reads the
#     program's utime+stime (all threads) and the X server's from /proc/<pid>/stat, lets the film
#     play BENCH_FILM_SECONDS (default 15), reads them again and divides by the film seconds
#     played. Audio goes to the null output in both (TAVORA_AUDIO=null, --ao=null), so the film
#     runs on the system clock and film seconds are the wall-clock seconds of the stretch;
#   - closes the program through its window, as a window manager's close button does, and waits
#     for it to end.
# Windows are seen through X events by bench_xwindow (built from this folder with the tree), which
# stamps the moment each is mapped.
# It prints every run, then the medians and the ratios classroom/mpv. Nothing is asserted: the
# machine's load (printed before and after) moves the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(realpath -m "${TAVORA_BUILD_DIR:-$root/build}")
runs=${BENCH_RUNS:-5}
film_seconds=${BENCH_FILM_SECONDS:-15}
settle_seconds=${BENCH_SETTLE_SECONDS:-1}
window_timeout=60

bench=classroom
source bench/lib.sh
build_unless_skipped
command -v mpv >/dev/null || fail "mpv is missing (scripts/setup.sh installs it)"

program=$build/program/Tavora
tavora_reg=$build/tools/tavora-reg
xwindow=$build/bench/classroom/bench_xwindow
reg=$build/demo.reg
film=$build/disc/MPEGAV/AVSEQ01.DAT
for f in "$program" "$tavora_reg" "$xwindow" "$reg" "$film"; do
  [ -e "$f" ] || fail "$f was not built"
done
key=$(film_key_of "$reg")
[ -n "$key" ] || fail "no film key in $reg"

work=$(mktemp -d)
program_log=$work/program.log
xvfb_pid=""
program_pid=""
# Set by wait_window for the windows named console and film.
window_console="" window_film="" ms_console="" ms_film=""
trap cleanup EXIT
trap "exit 130" INT TERM

# The registry every classroom run starts from: the demo film and nothing else.
TAVORA_REGISTRY=$work/registry.template "$tavora_reg" import "$reg" >/dev/null

start_private_xvfb

open_pause

run_classroom() {
  cp "$work/registry.template" "$work/registry.db"
  rm -rf "$work/runtime" && mkdir -m 700 "$work/runtime"
  watch_window console exact "Tavora"
  watch_window film prefix "Tavora - "
  local start=$EPOCHREALTIME
  TAVORA_REGISTRY=$work/registry.db XDG_RUNTIME_DIR=$work/runtime TAVORA_AUDIO=null \
    TAVORA_DRIVES="${BENCH_DRIVES:-d=$build/disc:cdrom}" "$program" 2 "$key" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_window console "$start"
  wait_window film "$start"
  measure_cpu
  close_program "$window_console"
}

run_mpv() {
  watch_window film exact "mpv benchmark"
  local start=$EPOCHREALTIME
  mpv --no-config --really-quiet --ao=null --vo=x11 --hwdec=no --title="mpv benchmark" "$film" \
    >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_window film "$start"
  measure_cpu
  close_program "$window_film"
}

echo "Classroom benchmark: $film"
echo "  $runs runs each, $film_seconds s of film per run, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %4s %12s %12s %12s %12s\n' program run "console ms" "film ms" "CPU s/film s" "X CPU s/film s"
: >"$work/results"
# The two alternate so that a change of the machine's load falls on both alike.
for ((run = 1; run <= runs; run++)); do
  run_classroom
  printf '%-10s %4d %12s %12s %12s %12s\n' classroom "$run" "$ms_console" "$ms_film" "$cpu_program" "$cpu_xserver"
  echo "classroom $ms_console $ms_film $cpu_program $cpu_xserver" >>"$work/results"
  run_mpv
  printf '%-10s %4d %12s %12s %12s %12s\n' mpv "$run" - "$ms_film" "$cpu_program" "$cpu_xserver"
  echo "mpv - $ms_film $cpu_program $cpu_xserver" >>"$work/results"
done

column_median() { # <program> <column>
  awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$work/results" | median
}
c_console=$(column_median classroom 2)
c_film=$(column_median classroom 3); m_film=$(column_median mpv 3)
c_cpu=$(column_median classroom 4); m_cpu=$(column_median mpv 4)
c_x=$(column_median classroom 5); m_x=$(column_median mpv 5)
echo
echo "Medians of $runs runs (load average now $(cut -d' ' -f1-3 /proc/loadavg)):"
printf '%-36s %10s %10s %16s\n' "" classroom mpv "classroom/mpv"
printf '%-36s %10s %10s %16s\n' "start to console shown (ms)" "$c_console" - -
printf '%-36s %10s %10s %16s\n' "start to film window shown (ms)" "$c_film" "$m_film" "$(ratio "$c_film" "$m_film")"
printf '%-36s %10s %10s %16s\n' "CPU s per film s" "$c_cpu" "$m_cpu" "$(ratio "$c_cpu" "$m_cpu")"
printf '%-36s %10s %10s %16s\n' "X server CPU s per film s" "$c_x" "$m_x" "$(ratio "$c_x" "$m_x")"
