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
mkdir -p "$own"
# The plug-in bundles are only read: they are linked rather than copied (a
# development build's module is a few hundred megabytes, once per scenario).
for entry in "$installed"/* "$installed"/.[!.]*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  case "${entry##*/}" in
    .vst3 | .vst) cp -al "$entry" "$own/" ;;
    *) cp -a "$entry" "$own/" ;;
  esac
done
HOME="$own"
XDG_DATA_HOME="$own/.local/share"
XDG_STATE_HOME="$own/.local/state"
XDG_CONFIG_HOME="$own/.config"
XDG_CACHE_HOME="$own/.cache"
export HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
exec "$@"
