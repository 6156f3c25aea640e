#!/usr/bin/env bash
# The build installed into an empty prefix works from there: the layout of a desktop application,
# commands in bin/ that reach the program folder through links, desktop files that validate, and
# the classroom started as bin/tavora playing the demo film with its settings under
# $XDG_CONFIG_HOME and nothing written into the prefix.
# Usage: installed.sh <build folder> <demo.reg> <disc folder> <screens folder>
set -euo pipefail
build=$1
demo_reg=$2
disc=$3
screens=$4
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"
prefix=$work/prefix
# A window whose name begins so, top-level or not.
window_shown() { xwininfo -root -tree | grep -qF "\"$1"; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "the install failed"

program=$prefix/lib/tavora
for file in Tavora Lindel update libDidiza32.so vezed.xdb listen.xdb mlphon.ttf wave/btndown.wav \
  help/Tavora/100.html help/Tavora/500.html help/Lindel/300.html help/Lindel/500.html \
  glossary.bmp subtitle/demo/AVSEQ01.TCD; do
  [ -f "$program/$file" ] || fail "the program folder has no $file"
done
for pair in tavora:Tavora lindel:Lindel tavora-update:update; do
  command=${pair%%:*}
  [ -L "$prefix/bin/$command" ] || fail "bin/$command is not a link"
  [ "$(readlink -f "$prefix/bin/$command")" = "$(readlink -f "$program/${pair#*:}")" ] ||
    fail "bin/$command does not lead to the program folder"
done
for tool in tavora-reg subtool xdbtool; do
  [ -x "$prefix/bin/$tool" ] || fail "bin/$tool is missing"
done
# The programs find their own library beside them, and no build folder.
for file in Tavora Lindel update; do
  runpath=$(readelf -d "$program/$file" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
  [ "$runpath" = '$ORIGIN' ] || fail "$file searches libraries in '$runpath'"
done
! readelf -d "$prefix/bin/tavora-reg" | grep -q PATH || fail "tavora-reg keeps a library path"
for doc in copyright LICENSE DICTIONARY-LICENSES.txt mlphon-LICENSE.txt; do
  [ -s "$prefix/share/doc/tavora/$doc" ] || fail "share/doc/tavora has no $doc"
done
for program_id in tavora lindel; do
  desktop-file-validate "$prefix/share/applications/$program_id.desktop" ||
    fail "$program_id.desktop does not validate"
  appstream-util validate-relax --nonet "$prefix/share/metainfo/$program_id.metainfo.xml" ||
    fail "$program_id.metainfo.xml does not validate"
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$program_id.svg" ] || fail "no icon $program_id"
done
grep -q '^Exec=lindel %f$' "$prefix/share/applications/lindel.desktop" || fail "Lindel takes no file"
grep -q '^MimeType=.*video/mpeg;' "$prefix/share/applications/lindel.desktop" ||
  fail "Lindel does not open MPEG films"

"$prefix/bin/tavora-reg" --help | grep -q "^Usage: tavora-reg" || fail "tavora-reg --help"

# The installed classroom as a user runs it: no variable of the build tree, settings in the
# user's configuration folder.
unset TAVORA_PROGRAM_DIR TAVORA_TOOLS_DIR TAVORA_REGISTRY
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export TAVORA_DRIVES="d=$disc:cdrom"
touch "$work/before-start"

"$prefix/bin/tavora-reg" import "$demo_reg" > /dev/null
[ -f "$XDG_CONFIG_HOME/tavora/registry.db" ] || fail "the registry is not under XDG_CONFIG_HOME"
film_key=$(reg_film_key "$demo_reg")
[ -n "$film_key" ] || fail "no film in $demo_reg"

"$prefix/bin/tavora" 2 "$film_key" > "$work/tavora.log" 2>&1 &
pids+=("$!")
wait_for window_shown "Tavora - " || fail "bin/tavora showed no play window"
sleep 2
kill -0 "${pids[0]}" 2> /dev/null || fail "bin/tavora ended while the film played"
import -window root "$screens/installed-tavora.png"
kill "${pids[0]}"
wait "${pids[0]}" 2> /dev/null || true

"$prefix/bin/lindel" "$disc/MPEGAV/AVSEQ01.DAT" > "$work/lindel.log" 2>&1 &
pids+=("$!")
wait_for window_shown "Lindel" || fail "bin/lindel showed no console"
sleep 1
kill -0 "${pids[1]}" 2> /dev/null || fail "bin/lindel ended after start"
import -window root "$screens/installed-lindel.png"

written=$(find "$prefix" -newer "$work/before-start" ! -type d)
[ -z "$written" ] || fail "the programs wrote into the prefix: $written"
echo "installed programs ran from $prefix"
