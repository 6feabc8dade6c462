#!/usr/bin/env bash
# package_test.sh BUILD_DIR SCRATCH_DIR
# Makes the Debian package of BUILD_DIR with CPack, checks it with lintian, its menu entry with
# desktop-file-validate and its metadata with appstreamcli, unpacks it into a scratch root (as
# under any root a player might unpack it), plays the installed window's headless demo and the
# installed driver's bot from there against the installed pack, removes the root and checks the
# player's saved game is still in their data folder.
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/data" "$scratch/run"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack could not make the package"; }
deb=$(ls "$scratch"/out/lantag_*.deb)
echo "package: $deb"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "the package does not depend on SDL2"

# lintian: no error (the warnings and infos it may give are listed in docs/install.md).
lintian_status=0
lintian --fail-on error "$deb" > "$scratch/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
if [ "$lintian_status" -ne 0 ] || grep -q '^E:' "$scratch/lintian.log"; then fail "lintian reports errors"; fi

root=$scratch/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/org.lantag.lantag.desktop
desktop-file-validate "$desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.lantag.lantag.metainfo.xml" ||
  fail "the software-centre metadata does not validate"
for size in 16 32 48 256 512; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/lantag.png" ] || fail "no ${size} pixel icon"
done
for page in lantag lantag-headless; do
  zcat "$root/usr/share/man/man6/$page.6.gz" | grep -qF -- '\-\-store' || fail "the manual page of $page lists no options"
done

# The menu entry's command, from the installed programs' folder.
command=$(sed -n 's/^Exec=//p' "$desktop")
program=$root/usr/games/${command%% *}
[ -x "$program" ] || fail "the menu entry's command $command is not an installed program"

# The installed window without a display: the headless demo (which leaves the saved game alone).
(cd "$scratch/run" && XDG_DATA_HOME=$scratch/data "$program" --offscreen > demo.log 2>&1) ||
  { cat "$scratch/run/demo.log"; fail "the installed window's headless demo failed"; }
grep -q 'ending in SelectionScene' "$scratch/run/demo.log" || { cat "$scratch/run/demo.log"; fail "the demo did not reach the team selection"; }
# The installed window in a real window, as the menu entry starts it: the game is kept in the
# player's data folder.
if command -v xvfb-run > /dev/null; then
  (cd "$scratch/run" && XDG_DATA_HOME=$scratch/data xvfb-run -a -s "-screen 0 800x1000x24" "$program" --seconds 3 > window.log 2>&1) ||
    { cat "$scratch/run/window.log"; fail "the installed window did not run"; }
  [ -s "$scratch/data/lantag/lantag.db" ] || fail "the saved game is not in the player's data folder"
else
  echo "xvfb-run is missing: the installed window was not opened"
  mkdir -p "$scratch/data/lantag" && "$root/usr/games/lantag-headless" --seconds 1 --store "$scratch/data/lantag/lantag.db" > /dev/null
fi

# The installed driver's bot for a minute of the game, on the installed pack.
driver=$root/usr/games/lantag-headless
"$driver" --autoplay --seconds 60 --trace "$scratch/run/autoplay.jsonl" ||
  fail "the installed driver's bot did not play"
if grep '"event":"warning"' "$scratch/run/autoplay.jsonl"; then fail "the installed pack is missing files"; fi
# ... and it is the installed pack it reads: a picture taken out of it is missed.
rm "$root/usr/share/games/lantag/ui_bg.png"
"$driver" --autoplay --seconds 20 --trace "$scratch/run/without-picture.jsonl" || true
grep -q '"event":"warning".*ui_bg.png' "$scratch/run/without-picture.jsonl" ||
  fail "the installed driver did not read the installed pack"

# Removing the game leaves the saved game where it is.
rm -rf "$root"
[ -s "$scratch/data/lantag/lantag.db" ] || fail "removing the game took the saved game with it"
echo "the package installs, plays from its root and leaves the saved game behind"
