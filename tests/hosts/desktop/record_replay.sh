#!/usr/bin/env bash
# A session in the real window (under a virtual X server), played by the autoplay bot and
# recorded with --record and --trace, plays again in the headless driver to the very same
# trace, byte for byte.
#
#   record_replay.sh LANTAG LANTAG_HEADLESS WORK_DIR SELECTION_SCENE
set -euo pipefail
lantag=$1 headless=$2 work=$3 selection=$4
rm -rf "$work" && mkdir -p "$work"
export SDL_AUDIODRIVER=dummy
# Mesa and D-Bus keep allocations LeakSanitizer cannot name; leaks are the in-process tests' job.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Through the splash and the menus into the first match.
xvfb-run -a -s "-screen 0 1024x1024x24" "$lantag" --software --autoplay --seconds 32 \
  --store "$work/window.db" --record "$work/session.script" --trace "$work/window.trace"
grep -q '^tap ' "$work/session.script" || { echo "record_replay: no tap was recorded" >&2; exit 1; }
grep -q "\"name\":\"$selection\",\"phase\":\"enter\"" "$work/window.trace" ||
  { echo "record_replay: the session did not reach the team selection" >&2; exit 1; }
"$headless" --script "$work/session.script" --store "$work/replay.db" --trace "$work/replay.trace"
if ! cmp "$work/window.trace" "$work/replay.trace"; then
  diff "$work/window.trace" "$work/replay.trace" | head -20 >&2
  exit 1
fi
echo "record_replay: $(wc -l < "$work/session.script") script lines, $(wc -l < "$work/window.trace") trace lines, the same"
