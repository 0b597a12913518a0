#!/bin/sh
# Runs one real-host scenario in a copy of the installed home of its own:
#
#   in_own_home.sh <installed home> <own home> <command...>
#
# The scenarios write program data (the catalogue, preferences, MIDI
# assignments, saved presets); each in its own copy, none sees another's, and
# they can run side by side.
set -eu
installed="$1"
own="$2"
shift 2
rm -rf "$own"
mkdir -p "$(dirname "$own")"
cp -a "$installed" "$own"
HOME="$own"
XDG_DATA_HOME="$own/.local/share"
XDG_STATE_HOME="$own/.local/state"
XDG_CONFIG_HOME="$own/.config"
XDG_CACHE_HOME="$own/.cache"
export HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
exec "$@"
