# Sourced by the end-to-end scripts. Gives a private work folder, removed at exit together with
# the processes the script started (it adds their pids to `pids`), and helpers that find windows
# by name through xwininfo (xdotool's name patterns do not match Chinese).
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A private registry and runtime folder: nothing outside is touched, and a classroom the user has
# open does not count as already running.
use_private_settings() {
  export TAVORA_REGISTRY=$work/registry.db
  export XDG_RUNTIME_DIR=$work/run
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

fail() {
  echo "FAIL: $*"
  xwininfo -root -tree 2>/dev/null | grep -v "has no name" || true
  tail -n 5 "$work"/*.log 2>/dev/null || true
  exit 1
}

# Runs the command until it succeeds, for up to 30 seconds.
wait_for() {
  for _ in $(seq 150); do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}

# Ids of the top-level windows of the name.
windows_named() { xwininfo -root -children | sed -n "s|^ *\(0x[0-9a-f]*\) \"$1\": .*|\1|p"; }
# The id of the shown window of the name (the application's own hidden window may carry the same
# name).
viewable_named() {
  local id
  for id in $(windows_named "$1"); do
    if xwininfo -id "$id" | grep -q IsViewable; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
shown() { viewable_named "$1" > /dev/null; }
hidden() { ! shown "$1"; }
# Sends keys to the shown window of the name, as typed there.
keys_to() {
  xdotool windowfocus --sync "$(viewable_named "$1")"
  shift
  xdotool "$@"
}

# The classroom on the demo disc, for scripts called with
#   <Tavora executable> <tavora-reg tool> <disc folder> <demo.reg> <screens>:
# private settings, the disc as drive d:, the demo film registered. Sets tavora, reg, disc,
# screens, demo_reg, film_key and title (the play window's caption).
use_demo_disc() {
  tavora=$1
  reg=$2
  disc=$3
  demo_reg=$4
  screens=$5
  mkdir -p "$screens"
  use_private_settings
  export TAVORA_DRIVES="d=$disc:cdrom"
  "$reg" import "$demo_reg" > /dev/null
  film_key=$(reg_film_key "$demo_reg")
  title="Tavora - $(reg_film_title "$demo_reg")"
  [ -n "$film_key" ] || fail "no film in $demo_reg"
}

# Starts the classroom on the demo film, its output in $work/classroom-<name>.log, and waits for
# its play window; the film plays a moment. Sets classroom (its pid) and play (the window's id).
start_classroom() {
  "$tavora" 2 "$film_key" > "$work/classroom-$1.log" 2>&1 &
  classroom=$!
  pids+=("$classroom")
  wait_for shown "$title" || fail "the play window did not appear ($1 run)"
  sleep 3
  play=$(viewable_named "$title")
}

# The film key and title of the first film a .reg file registers (lines may end in CR LF).
reg_film_key() { sed -n 's/^\[HKEY_CURRENT_USER\\Software\\Tavora\\\(.*\)\]\r\?$/\1/p' "$1" | head -n 1; }
reg_film_title() { sed -nE 's/^"Title"="(.*)"\r?$/\1/p' "$1" | head -n 1; }

# --- The classroom's play window -----------------------------------------------------------------
# A window's width or height ("Width", "Height").
size_of() { xwininfo -id "$1" | sed -n "s/^ *$2: //p"; }
# Clicks tool button <index> of play window <id>: the buttons stand in a row at its bottom left,
# 25 pixels apart.
click_tool() {
  xdotool mousemove --window "$1" $((15 + 25 * $2)) $(($(size_of "$1" Height) - 16)) click 1
}
# The meaning pop-up (or a menu): a borderless window of the program without a title of its own.
popup_window() {
  local id
  for id in $(xwininfo -root -children | sed -n 's|^ *\(0x[0-9a-f]*\) "Tavora V[^"]*": ("Tavora".*|\1|p'); do
    if xwininfo -id "$id" | grep -q IsViewable; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
popup_shown() { popup_window > /dev/null; }
popup_hidden() { ! popup_shown; }
# Runs the command until it succeeds, for up to 2 seconds.
wait_briefly() {
  for _ in $(seq 10); do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}
# Clicks along the English line of play window <id>, which stands centred at the top of the
# subtitle panel, until a click lands on a word the dictionary knows and its meaning pops up.
click_a_word() {
  local width y x
  width=$(size_of "$1" Width)
  y=$(($(size_of "$1" Height) - 77))
  for x in $((width / 2)) $((width / 2 - 40)) $((width / 2 + 40)) $((width / 2 - 80)) $((width / 2 + 80)); do
    xdotool mousemove --window "$1" "$x" "$y" click 1
    if wait_briefly popup_shown; then return 0; fi
  done
  return 1
}
# The film's picture of play window <id>, and the English line above its tool row (where the mouse
# lights no button), saved to <file>.
video_of() {
  import -window "$1" -crop "$(size_of "$1" Width)x$(($(size_of "$1" Height) - 87))+0+0" "$2"
}
english_line_of() {
  import -window "$1" -crop "$(size_of "$1" Width)x56+0+$(($(size_of "$1" Height) - 87))" "$2"
}
