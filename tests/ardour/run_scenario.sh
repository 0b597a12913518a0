#!/usr/bin/env bash
# Runs the Ardour scenario: ardour7-lua plays scenario.lua against the installed
# plug-in, with the held note among the user's Lua plug-ins, in a fresh session
# under WORK. Fails when a check of the scenario fails, when it does not reach its
# end, or when the console holds a line of the plug-in's own: a plug-in writes
# to its log, never to its host's terminal.
#
#   run_scenario.sh ARDOUR_LUA SCENARIO HELD_NOTE WORK
set -u

lua_host="$1"
scenario="$2"
held_note="$3"
work="$4"

scripts="${XDG_CONFIG_HOME:-$HOME/.config}/ardour7/scripts"
mkdir -p "$scripts"
cp "$held_note" "$scripts/held_note.lua"
rm -rf "$work"
mkdir -p "$work"

console="$work/console.txt"
TF_ARDOUR_SESSION="$work/session" timeout 240 "$lua_host" "$scenario" >"$console" 2>&1
status=$?
cat "$console"

if ! grep -q '^ardour-scenario: failures 0$' "$console"; then
  echo "the Ardour scenario failed or did not reach its end (exit status $status)"
  exit 1
fi

# What the plug-in's code prints: its log lines, JUCE's debug output, our names.
ours=$(grep -v '^ardour-scenario:' "$console" | grep -E -i 'quorvel|tonefield|\[LOG\]|JUCE|ruzav|refsynth|refmain' || true)
if [ -n "$ours" ]; then
  echo "the host's console holds lines of the plug-in's:"
  echo "$ours"
  exit 1
fi
echo "the Ardour scenario passed"
