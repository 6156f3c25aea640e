#!/usr/bin/env bash
# Playback benchmark: what steady playback costs the classroom with its study features on, and
# Lindel, next to the plain mpv player on the same films; and how steady the classroom's cost is
# from one start to the next.
#
#   bench/playback/run.sh
#
# Builds what is missing (as ./run does; TAVORA_BUILD_DIR=<dir> uses another build tree,
# BENCH_SKIP_BUILD=1 uses the tree as it is), makes its films once into <build>/bench-films (a
# 720p and a 1080p H.264 film of a moving test scene, with English and Chinese subtitles made
# into a learner's film by `subtool import` and registered as the add-film dialog registers one)
# and starts its own Xvfb server (no window manager, a screen large enough for a 1080p window).
#
# Films (BENCH_FILMS, default "vcd 720p 1080p"; vcd is the demo disc's film), BENCH_RUNS rounds
# each (default 3), each round starting in turn:
#   - the classroom, `Tavora 2 <FilmKey>`, with a private registry and runtime folder; once its
#     play window is up, hidden words are switched on (the play window's tool) and a click on a
#     word of the English line opens the dictionary's pop-up, which stays up while the film plays;
#   - Lindel, `Lindel f <film>`;
#   - `mpv --no-config --vo=x11 --hwdec=no --ao=null` on the same file;
#   - the same mpv showing English and Chinese lines as its first and secondary subtitles (the
#     files the learner's film was made from; for the Video CD, lines of the same kind, a sentence
#     every 2.5 s): what mpv costs for the job the classroom does. "/ mpv" is always to the plain
#     mpv.
# BENCH_PROGRAMS (default "classroom lindel mpv mpv-subtitles") chooses among these and
# "embedded": bench_embedded_mpv, libmpv's own x11 output drawing into a Qt window (mpv's "wid"),
# the way the playback control could show a film without its render thread.
# Ours run with TAVORA_AUDIO=null. After BENCH_SETTLE_SECONDS (default 1) it reads the CPU time
# of the program and of the X server from /proc/<pid>/stat over BENCH_FILM_SECONDS (default 15)
# of film, then the program's peak resident memory (VmHWM in /proc/<pid>/status), then closes it
# through its window. Frames: ours log, at close, the film's frames, those drawn and shown and
# those libmpv dropped (debug level of tavora.media); mpv runs a small script that reports its
# frame and drop counters each second.
#
# Starts (BENCH_STARTS, default 10; 0 skips them): the classroom and mpv alternately on the demo
# film, nothing switched on, the CPU per film second of each start, to show how much one start's
# cost differs from the next.
#
# It prints every run, medians, spreads (lowest-highest) and ratios to mpv. Nothing is asserted.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(realpath -m "${TAVORA_BUILD_DIR:-$root/build}")
runs=${BENCH_RUNS:-3}
starts=${BENCH_STARTS:-10}
films=${BENCH_FILMS:-vcd 720p 1080p}
programs=${BENCH_PROGRAMS:-classroom lindel mpv mpv-subtitles}
film_seconds=${BENCH_FILM_SECONDS:-15}
settle_seconds=${BENCH_SETTLE_SECONDS:-1}
window_timeout=60

bench=playback
source bench/lib.sh
build_unless_skipped
command -v mpv >/dev/null || fail "mpv is missing (scripts/setup.sh installs it)"
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"

program_dir=$build/program
tavora_reg=$build/tools/tavora-reg
subtool=$build/tools/subtool
xwindow=$build/bench/classroom/bench_xwindow
embedded=$build/bench/playback/bench_embedded_mpv
demo_reg=$build/demo.reg
disc=$build/disc
for f in "$program_dir/Tavora" "$program_dir/Lindel" "$tavora_reg" "$subtool" "$xwindow" \
  "$demo_reg" "$disc/MPEGAV/AVSEQ01.DAT"; do
  [ -e "$f" ] || fail "$f was not built"
done
[[ " $programs " != *" embedded "* ]] || [ -x "$embedded" ] || fail "$embedded was not built"

work=$(mktemp -d)
program_log=$work/program.log
xvfb_pid=""
program_pid=""
trap cleanup EXIT
trap "exit 130" INT TERM

# --- The films -------------------------------------------------------------------------------

cache=$build/bench-films
# A learner's subtitles are read only from the films folder under XDG_DATA_HOME.
films_folder=$cache/data/tavora/films
mkdir -p "$films_folder"

srt_time() { printf '00:%02d:%02d,%03d' $(($1 / 60000)) $(($1 / 1000 % 60)) $(($1 % 1000)); }

# English and Chinese subtitles of <seconds> of film, a sentence every 2.5 s.
write_subtitles() { # <seconds> <english.srt> <chinese.srt>
  local english=(
    "Do you watch what he watches, or the river?"
    "The more we delay the labor, the firmer the grasp of the ice."
    "She carried the letters across the bridge before dawn."
    "Nobody remembers why the lighthouse stopped working."
    "We should have taken the earlier train to the coast."
  )
  local chinese=(
    "你看他看的東西，還是看那條河？"
    "分娩拖得越久，冰就抓得越緊。"
    "她在天亮前把信帶過了橋。"
    "沒有人記得燈塔為什麼不亮了。"
    "我們應該搭早一班火車去海邊。"
  )
  : >"$2"
  : >"$3"
  local cue start end
  for ((cue = 0; cue * 2500 < $1 * 1000; cue++)); do
    start=$(srt_time $((cue * 2500)))
    end=$(srt_time $((cue * 2500 + 2400)))
    printf '%d\n%s --> %s\n%s\n\n' $((cue + 1)) "$start" "$end" "${english[cue % 5]}" >>"$2"
    printf '%d\n%s --> %s\n%s\n\n' $((cue + 1)) "$start" "$end" "${chinese[cue % 5]}" >>"$3"
  done
}

# Makes (once) the <height>p film and its subtitle files, and writes its registration.
make_film() { # <name> <width> <height>
  local name=$1 film=$cache/playback-$1.mp4
  if [ ! -s "$film" ]; then
    echo "making $film" >&2
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=$2x$3:rate=24" -t 40 -c:v libx264 \
      -preset veryfast -crf 23 -pix_fmt yuv420p "$film.part.mp4"
    mv "$film.part.mp4" "$film"
  fi
  local key subtitles=$films_folder/playback-$1
  key=$(basename "$film")$(stat -c %s "$film")
  if [ ! -s "$subtitles.TCD" ]; then
    "$subtool" import --english "$cache/$1.en.srt" --chinese "$cache/$1.zh.srt" \
      --out "$subtitles" >/dev/null
  fi
  printf '[HKEY_CURRENT_USER\\Software\\Tavora\\%s]\n"Title"="playback %s"\n"SubTitle"="%s"\n"FilmFile"="%s"\n\n' \
    "$key" "$name" "$subtitles.TCD" "$film" >>"$work/films.reg"
  printf -v "film_$name" %s "$film"
  printf -v "key_$name" %s "$key"
}

printf 'REGEDIT4\n\n' >"$work/films.reg"
film_vcd=$disc/MPEGAV/AVSEQ01.DAT
key_vcd=$(film_key_of "$demo_reg")
[ -n "$key_vcd" ] || fail "no film key in $demo_reg"
for name in $films; do
  [ -s "$cache/$name.zh.srt" ] || write_subtitles 40 "$cache/$name.en.srt" "$cache/$name.zh.srt"
  case $name in
  vcd) ;;
  720p) make_film 720p 1280 720 ;;
  1080p) make_film 1080p 1920 1080 ;;
  *) fail "no film named $name (vcd, 720p, 1080p)" ;;
  esac
done

# The registry every run starts from: the demo film and the benchmark's films.
TAVORA_REGISTRY=$work/registry.template "$tavora_reg" import "$demo_reg" >/dev/null
TAVORA_REGISTRY=$work/registry.template "$tavora_reg" import "$work/films.reg" >/dev/null

cat >"$work/frames.lua" <<'LUA'
-- mpv's counters of the film's frames and of the frames it dropped, once a second.
mp.add_periodic_timer(1, function()
  io.stderr:write(string.format("frames %s dropped %s %s\n",
    mp.get_property("estimated-frame-number", "-"), mp.get_property("frame-drop-count", "-"),
    mp.get_property("decoder-frame-drop-count", "-")))
end)
LUA

start_private_xvfb 2560x1600x24
open_pause

# --- One run of each program --------------------------------------------------------------------

peak_rss_mib() { awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' "/proc/$program_pid/status"; }

window_size() { # <window id>; sets width and height
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  width=$WIDTH height=$HEIGHT
}

# Clicks words of the English line until the dictionary's pop-up shows (which pauses the film),
# then switches hidden words on and plays on with the play window's tools, the pop-up left up.
study_features_on() { # <play window id>
  local play=$1 x
  pause 2 # the window laid out and the first sentence shown
  window_size "$play"
  # The tools are 25 pixels apart from x = 15 at the window's foot.
  tool() { xdotool mousemove --window "$play" $((15 + 25 * $1)) $((height - 16)) click 1; }
  for x in $((width / 2)) $((width / 2 - 40)) $((width / 2 + 40)) $((width / 2 - 80)) $((width / 2 + 80)); do
    watch_window popup prefix "Tavora V" 2
    xdotool mousemove --window "$play" "$x" $((height - 77)) click 1
    if wait "$watcher_popup"; then
      tool 12 # hidden words
      pause 0.3
      tool 3 # play
      xdotool mousemove 0 0
      return 0
    fi
  done
  fail "no click on the English line showed a meaning"
}

# Starts one of ours in the background from a fresh copy of the registry, in a private runtime
# folder; it logs its frames when it closes the film.
start_ours() { # <program> [arguments...]
  cp "$work/registry.template" "$work/registry.db"
  rm -rf "$work/runtime" && mkdir -m 700 "$work/runtime"
  TAVORA_REGISTRY=$work/registry.db XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$cache/data \
    TAVORA_AUDIO=null TAVORA_DRIVES="d=$disc:cdrom" QT_LOGGING_RULES="tavora.media.debug=true" \
    "$program_dir/$1" "${@:2}" >"$work/program.log" 2>&1 &
  program_pid=$!
}

# Sets frames (the film's), shown and dropped from the log line of ours.
read_our_frames() {
  read -r frames shown dropped < <(sed -nE \
    's/.*frames of .*: (-?[0-9]+) in the film, [0-9]+ drawn, ([0-9]+) shown; libmpv dropped (-?[0-9]+) at output, (-?[0-9]+) in decoding.*/\1 \2 \3 \4/p' \
    "$work/program.log" | tail -n 1 | awk '{ print $1, $2, $3 + $4 }')
  [ -n "${frames:-}" ] || frames=- shown=- dropped=-
}

# Measures the playing program (CPU, then its peak memory) and closes it through the window.
measure_and_close() { # <window id>
  measure_cpu
  rss=$(peak_rss_mib)
  close_program "$1"
}

run_classroom() { # <film name> [plain]
  local key="key_$1"
  watch_window console exact "Tavora"
  watch_window film prefix "Tavora - "
  local start=$EPOCHREALTIME
  start_ours Tavora 2 "${!key}"
  wait_window console "$start"
  wait_window film "$start"
  [ "${2:-}" = plain ] || study_features_on "$window_film"
  measure_and_close "$window_console"
  read_our_frames
}

run_lindel() { # <film name>
  local film="film_$1"
  watch_window console exact "Lindel"
  local start=$EPOCHREALTIME
  start_ours Lindel f "${!film}"
  wait_window console "$start"
  measure_and_close "$window_console"
  read_our_frames
}

run_mpv() { # <film name> [subtitles]
  local film="film_$1" shown_lines=()
  [ "${2:-}" = subtitles ] && shown_lines=(--sub-file="$cache/$1.en.srt" --sub-file="$cache/$1.zh.srt"
    --sid=1 --secondary-sid=2)
  watch_window film exact "mpv benchmark"
  local start=$EPOCHREALTIME
  mpv --no-config --really-quiet --ao=null --vo=x11 --hwdec=no --title="mpv benchmark" \
    --script="$work/frames.lua" "${shown_lines[@]}" "${!film}" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_window film "$start"
  measure_and_close "$window_film"
  read -r frames dropped < <(awk '/^frames / { f = $2; d = $3 + $4 } END { print f, d }' "$work/program.log")
  shown=$((frames - dropped))
}

run_mpv-subtitles() { run_mpv "$1" subtitles; }

run_embedded() { # <film name>
  local film="film_$1"
  watch_window film exact "embedded mpv"
  local start=$EPOCHREALTIME
  "$embedded" "${!film}" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_window film "$start"
  measure_and_close "$window_film"
  frames=- shown=- dropped=-
}

# --- Rounds ---------------------------------------------------------------------------------------

echo "Playback benchmark: films $films, programs $programs, $runs rounds, $film_seconds s of film per run; starts: $starts"
echo "  $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/results"
row() { printf '%-6s %-13s %4s %10s %10s %9s %7s %7s %8s\n' "$@"; }
row film program run "CPU s/s" "X CPU s/s" "peak MiB" frames shown dropped
for name in $films; do
  for ((run = 1; run <= runs; run++)); do
    for program in $programs; do
      "run_$program" "$name"
      row "$name" "$program" "$run" "$cpu_program" "$cpu_xserver" "$rss" "$frames" "$shown" "$dropped"
      echo "$name $program $cpu_program $cpu_xserver $rss $dropped" >>"$work/results"
    done
  done
done

if [ "$starts" -gt 0 ]; then
  echo
  echo "Starts on the demo film (nothing switched on), load average $(cut -d' ' -f1-3 /proc/loadavg):"
  row film program start "CPU s/s" "X CPU s/s" "peak MiB" frames shown dropped
  for ((run = 1; run <= starts; run++)); do
    run_classroom vcd plain
    row vcd classroom "$run" "$cpu_program" "$cpu_xserver" "$rss" "$frames" "$shown" "$dropped"
    echo "starts classroom $cpu_program $cpu_xserver $rss $dropped" >>"$work/results"
    run_mpv vcd
    row vcd mpv "$run" "$cpu_program" "$cpu_xserver" "$rss" "$frames" "$shown" "$dropped"
    echo "starts mpv $cpu_program $cpu_xserver $rss $dropped" >>"$work/results"
  done
fi

column() { awk -v f="$1" -v p="$2" -v c="$3" '$1 == f && $2 == p { print $c }' "$work/results"; }
summary() { # <film> <program> <column>
  printf '%s (%s)' "$(column "$1" "$2" "$3" | median)" "$(column "$1" "$2" "$3" | spread)"
}
echo
echo "Medians (lowest-highest), load average now $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-6s %-13s %20s %8s %20s %8s %18s %8s\n' film program "CPU s/film s" "/ mpv" "X CPU s/film s" \
  "/ mpv" "peak RSS MiB" "/ mpv"
for name in $films $([ "$starts" -gt 0 ] && echo starts); do
  for program in $programs; do
    [ -n "$(column "$name" "$program" 3)" ] || continue
    printf '%-6s %-13s %20s %8s %20s %8s %18s %8s\n' "$name" "$program" \
      "$(summary "$name" "$program" 3)" \
      "$(ratio "$(column "$name" "$program" 3 | median)" "$(column "$name" mpv 3 | median)")" \
      "$(summary "$name" "$program" 4)" \
      "$(ratio "$(column "$name" "$program" 4 | median)" "$(column "$name" mpv 4 | median)")" \
      "$(summary "$name" "$program" 5)" \
      "$(ratio "$(column "$name" "$program" 5 | median)" "$(column "$name" mpv 5 | median)")"
  done
done

if [[ " $programs " == *" classroom "*" mpv-subtitles "* ]]; then
  echo
  echo "The classroom against mpv showing the same English and Chinese lines (CPU, peak RSS):"
  for name in $films; do
    printf '%-6s %8s %8s\n' "$name" \
      "$(ratio "$(column "$name" classroom 3 | median)" "$(column "$name" mpv-subtitles 3 | median)")" \
      "$(ratio "$(column "$name" classroom 5 | median)" "$(column "$name" mpv-subtitles 5 | median)")"
  done
fi
