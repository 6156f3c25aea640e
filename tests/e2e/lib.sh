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

# The film key and title of the first film a .reg file registers (lines may end in CR LF).
reg_film_key() { sed -n 's/^\[HKEY_CURRENT_USER\\Software\\Tavora\\\(.*\)\]\r\?$/\1/p' "$1" | head -n 1; }
reg_film_title() { sed -nE 's/^"Title"="(.*)"\r?$/\1/p' "$1" | head -n 1; }
