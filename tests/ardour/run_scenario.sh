#!/usr/bin/env bash
# Runs the Ardour scenario: ardour7-lua plays scenario.lua against the installed
# plug-in, with the Lua plug-ins it needs (a held note, a peak probe) among the
# user's, in a fresh session under WORK. Fails when a check of the scenario fails, when it does not reach its
# end, or when the console holds a line of the plug-in's own other than the few
# it means for a console: the logger's start, stop and flush notices, what it
# read of its configuration before its file opened, and the catalogue's
# creation lines. Everything else a plug-in writes goes to its log, never to
# its host's terminal.
#
#   run_scenario.sh ARDOUR_LUA VST3_SCANNER SCENARIO WORK LUA_PLUGIN...
set -u

lua_host="$1"
scanner="$2"
scenario="$3"
work="$4"
shift 4

scripts="${XDG_CONFIG_HOME:-$HOME/.config}/ardour7/scripts"
mkdir -p "$scripts"
cp "$@" "$scripts/"
rm -rf "$work"
mkdir -p "$work"

# A headless session finds VST3 plug-ins in Ardour's scan cache only: the scanner
# Ardour runs when it starts with a window writes it (beside its libraries). Ardour
# reads that cache once its own configuration exists, which its first start makes.
echo 'print ("ardour-scenario: configured")' >"$work/configure.lua"
timeout 60 "$lua_host" "$work/configure.lua" >"$work/configure.txt" 2>&1
# The cache counts as stale unless it is newer than the module, and its time has
# whole seconds only: a module installed within this second would outdate it.
module="$HOME/.vst3/tonefield2.vst3/Contents/x86_64-linux/tonefield2.so"
while [ "$(date +%s)" -le "$(stat -c %Y "$module")" ]; do
  sleep 0.2
done
if ! LD_LIBRARY_PATH="$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  timeout 60 "$scanner" -f -q "$HOME/.vst3/tonefield2.vst3" >"$work/scan.txt" 2>&1; then
  cat "$work/scan.txt"
  echo "Ardour's scanner did not index the installed plug-in"
  exit 1
fi

# Two processes, as a user makes a project and opens it again another day.
console="$work/console.txt"
: >"$console"
for phase in create reopen; do
  TF_ARDOUR_PHASE=$phase TF_ARDOUR_SESSION="$work/session" timeout 120 "$lua_host" "$scenario" >"$work/$phase.txt" 2>&1
  status=$?
  cat "$work/$phase.txt" >>"$console"
  cat "$work/$phase.txt"
  if [ $status -ne 0 ] || ! grep -q '^ardour-scenario: failures 0$' "$work/$phase.txt"; then
    echo "the Ardour scenario failed or did not reach its end in its $phase phase (exit status $status)"
    exit 1
  fi
done

# The lines the plug-in means for a console, each in its one form (the real-host
# scenario host-streams allows the same).
console_lines='^(#### Log engine (initialization|destruction)\.|LOG - START THREAD .+|LOG - STOP THREAD asked .+|LOG FLUSH DONE .+'
console_lines+='|#### Log conf file empty\.|## Config File : .*|###################### |## Log Conf parsing ## '
console_lines+='|## (OutputFile|ExtendedFilename|DebugAllFlag) : .*|## Category : .*|## WARNING : this line is ignored as .*'
console_lines+='|Log level .* not existing\.|Conf file .* not found\.|## Final Output File : .*|#### Output file not open \(.*\)'
console_lines+='|Creating table [A-Za-z_]+ : (success|fail)|Adding Instruments : success)$'

# What the plug-in's code prints besides: its log lines, JUCE's debug output, our names.
ours=$(grep -v '^ardour-scenario:' "$console" | grep -v -E "$console_lines" \
  | grep -E -i 'quorvel|tonefield|\[LOG\]|JUCE|ruzav|refsynth|refmain' || true)
if [ -n "$ours" ]; then
  echo "the host's console holds lines of the plug-in's:"
  echo "$ours"
  exit 1
fi
echo "the Ardour scenario passed"
