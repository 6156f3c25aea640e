#!/usr/bin/env bash
# Start-up benchmark: how soon the film's first frame is on the screen, for the classroom and for
# Lindel next to the plain mpv player on the same file.
#
#   bench/startup/run.sh
#
# Builds what is missing as ./run does (TAVORA_BUILD_DIR=<dir> uses another build tree,
# BENCH_SKIP_BUILD=1 uses the tree as it is), then under its own Xvfb server (no window manager),
# BENCH_RUNS rounds (default 7), each starting in turn:
#   - the classroom `Tavora 2 <FilmKey>` on the demo film, with drive d: mapped to build/disc, a
#     private registry holding only the demo film (registered as ./run does) and a private
#     runtime folder (a classroom the user has open does not count as already running);
#   - Lindel, `Lindel f <film>`, with its own private registry;
#   - `mpv --no-config --vo=x11 --force-window=immediate --no-audio` on the same film.
# Nobody listens: TAVORA_AUDIO=null for ours, --no-audio for mpv.
#
# What is timed, from the moment the program is started:
#   - first frame: ours are started with TAVORA_STARTUP_TRACE=1 and print "startup first-frame"
#     on stderr when the play window paints the film's first picture; mpv is started with
#     --msg-level=cplayer=v and prints "first video frame after restart shown" once its video
#     output has put the first picture on the window. The output of all three goes through the
#     same reader, which stamps each line as it arrives, so all carry the same delay of the pipe.
#   - console shown (ours) / window shown (mpv): the window mapped on the X server, seen through
#     X events by bench/classroom's bench_xwindow.
# BENCH_BASELINE=<program folder of another build> adds that build's classroom and Lindel to each
# round ("classroom-base", "lindel-base"), to see what a change did.
# Rounds run the programs one after the other, so that a change of the machine's load falls on
# all alike. It prints every run, then medians, spreads (lowest-highest) and the ratios to mpv.
# Nothing is asserted.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(realpath -m "${TAVORA_BUILD_DIR:-$root/build}")
runs=${BENCH_RUNS:-7}
timeout_seconds=60

bench=startup
source bench/lib.sh
build_unless_skipped

tavora_reg=$build/tools/tavora-reg
xwindow=$build/bench/classroom/bench_xwindow
reg=$build/demo.reg
film=$build/disc/MPEGAV/AVSEQ01.DAT
command -v mpv >/dev/null || fail "mpv is missing (scripts/setup.sh installs it)"
for f in "$build/program/Tavora" "$build/program/Lindel" "$tavora_reg" "$xwindow" "$reg" "$film"; do
  [ -e "$f" ] || fail "$f was not built"
done
key=$(film_key_of "$reg")
[ -n "$key" ] || fail "no film key in $reg"

work=$(mktemp -d)
program_log=$work/stderr
program_pid=""
trap cleanup EXIT
trap "exit 130" INT TERM

# The registry every run starts from: the demo film and nothing else.
TAVORA_REGISTRY=$work/registry.template "$tavora_reg" import "$reg" >/dev/null

start_private_xvfb

open_pause

# Copies stdin to stdout, each line after the moment it arrived (seconds, as $EPOCHREALTIME).
stamp_lines() {
  local line
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

ms_since() { # <start> <stamp>
  awk -v start="$1" -v stamp="$2" 'BEGIN { printf "%.0f", (stamp - start) * 1000 }'
}

# Starts <program...> with the window watcher for <caption> already looking; sets ms_window and
# ms_frame to the milliseconds from the start to the window mapped and to the line <frame
# pattern> on stderr, then ends the program.
measure() { # <caption> <frame pattern> <program> [arguments...]
  local caption=$1 pattern=$2 line stamp
  shift 2
  local name=${1##*/}
  : >"$work/window"
  "$xwindow" wait exact "$caption" "$timeout_seconds" >"$work/window" &
  local watcher=$!
  for ((tries = 0; ; tries++)); do
    read -r line <"$work/window" && [ "$line" = ready ] && break
    [ $tries -lt 500 ] || fail "the window watcher did not start"
    pause 0.01
  done
  : >"$work/stderr"
  local start=$EPOCHREALTIME
  "$@" > >(stamp_lines >"$work/stderr") 2>&1 &
  program_pid=$!
  for ((tries = 0; ; tries++)); do
    stamp=$(awk -v pattern="$pattern" 'index($0, pattern) { print $1; exit }' "$work/stderr")
    [ -n "$stamp" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "$name ended before its first frame"
    [ $tries -lt $((timeout_seconds * 20)) ] || fail "no first frame from $name in $timeout_seconds s"
    pause 0.05
  done
  ms_frame=$(ms_since "$start" "$stamp")
  wait "$watcher" || fail "no window \"$caption\" from $name in $timeout_seconds s"
  ms_window=$(ms_since "$start" "$(awk 'NR == 2 { printf "%.6f", $1 / 1e9 }' "$work/window")")
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

baseline=${BENCH_BASELINE:+$(realpath "$BENCH_BASELINE")}
programs="classroom lindel"
[ -z "$baseline" ] || programs+=" classroom-base lindel-base"
programs+=" mpv"

run_classroom() { # [program folder]
  local tavora=${1:-$build/program}/Tavora
  cp "$work/registry.template" "$work/registry.db"
  rm -rf "$work/runtime" && mkdir -m 700 "$work/runtime"
  TAVORA_REGISTRY=$work/registry.db XDG_RUNTIME_DIR=$work/runtime TAVORA_AUDIO=null \
    TAVORA_DRIVES="d=$build/disc:cdrom" TAVORA_STARTUP_TRACE=1 \
    measure Tavora "startup first-frame" "$tavora" 2 "$key"
}

run_lindel() { # [program folder]
  local lindel=${1:-$build/program}/Lindel
  cp "$work/registry.template" "$work/registry.db"
  TAVORA_REGISTRY=$work/registry.db XDG_RUNTIME_DIR=$work/runtime TAVORA_AUDIO=null \
    TAVORA_STARTUP_TRACE=1 measure Lindel "startup first-frame" "$lindel" f "$film"
}

run_classroom-base() { run_classroom "$baseline"; }
run_lindel-base() { run_lindel "$baseline"; }

run_mpv() {
  measure "mpv benchmark" "first video frame after restart shown" \
    mpv --no-config --vo=x11 --force-window=immediate --no-audio --msg-level=all=error,cplayer=v \
    --title="mpv benchmark" "$film"
}


echo "Start-up benchmark: $film"
echo "  $runs rounds, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %5s %18s %16s\n' program round "window shown ms" "first frame ms"
: >"$work/results"
for ((round = 1; round <= runs; round++)); do
  for program in $programs; do
    "run_$program"
    printf '%-14s %5d %18s %16s\n' "$program" "$round" "$ms_window" "$ms_frame"
    echo "$program $ms_window $ms_frame" >>"$work/results"
  done
done

column() { awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$work/results"; }
echo
echo "Medians (lowest-highest) of $runs rounds, load average now $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-14s %22s %22s %16s\n' program "console/window shown" "first frame" "frame / mpv's"
m_frame=$(column mpv 3 | median)
for program in $programs; do
  window="$(column $program 2 | median) ($(column $program 2 | spread))"
  frame="$(column $program 3 | median) ($(column $program 3 | spread))"
  printf '%-14s %22s %22s %16s\n' "$program" "$window" "$frame" \
    "$(ratio "$(column $program 3 | median)" "$m_frame")"
done
echo "(ours: the console shown; mpv: its window, which --force-window=immediate maps before the film is read)"
