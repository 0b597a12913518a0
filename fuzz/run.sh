#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a fixed time.
#
#   fuzz/run.sh <fuzz-build-dir> <seconds-per-target>
#
# Each target fuzz_<name> grows its own corpus <dir>/corpus/<name>, seeded from
# fuzz/<name>/seeds and guided by fuzz/<name>/*.dict where those exist. A
# crashing, leaking or hanging input is kept in <dir>/artifacts/ and its log in
# <dir>/fuzz_<name>.log. One line per target; the exit status is 1 when any
# target failed, 2 for a usage error or a build without targets.
#
# FUZZ_JOBS bounds how many targets run at once (default: all of them).
set -uo pipefail

if [ $# -ne 2 ] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 <fuzz-build-dir> <seconds-per-target>" >&2
  exit 2
fi
dir="$1"
seconds="$2"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

targets=()
for target in "$dir"/fuzz/*/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $dir/fuzz (build the fuzz_all target first)" >&2
  exit 2
fi
mkdir -p "$dir/artifacts" "$dir/corpus"
jobs="${FUZZ_JOBS:-${#targets[@]}}"

# What went wrong, from the end of a failed run's log.
failure_kind() {
  local log="$1"
  if grep -q 'ERROR: LeakSanitizer' "$log"; then
    echo "leak"
  elif grep -q -e 'ALARM: working on the last Unit' -e 'ERROR: libFuzzer: timeout' "$log"; then
    echo "time-out"
  elif grep -q -e 'ERROR: libFuzzer: out-of-memory' -e 'ERROR: libFuzzer: malloc' "$log"; then
    echo "out of memory"
  else
    echo "crash"
  fi
}

# The last value libFuzzer reported for a counter ("cov:", "exec/s:") or a final stat.
last_value() {
  grep -o "$2 *[0-9]*" "$1" | tail -n 1 | grep -o '[0-9]*$'
}

run_one() {
  local target="$1" name folder corpus log
  name="$(basename "$target")"
  name="${name#fuzz_}"
  folder="$source_dir/$name"
  corpus="$dir/corpus/$name"
  log="$dir/fuzz_$name.log"
  mkdir -p "$corpus"
  # The seeds join the corpus once; later runs keep what the corpus grew.
  [ -d "$folder/seeds" ] && cp -n "$folder/seeds"/* "$corpus"/ 2>/dev/null

  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="$dir/artifacts/$name-")
  local dict
  for dict in "$folder"/*.dict; do
    [ -f "$dict" ] && args+=(-dict="$dict")
  done

  if "$target" "${args[@]}" "$corpus" >"$log" 2>&1; then
    echo "fuzz_$name: ok, $(last_value "$log" 'stat::number_of_executed_units:') inputs in $seconds s" \
         "($(last_value "$log" 'stat::average_exec_per_sec:')/s), coverage $(last_value "$log" 'cov:')"
  else
    local artifact
    artifact="$(grep -o "Test unit written to [^ ]*" "$log" | tail -n 1 | sed 's/Test unit written to //')"
    echo "fuzz_$name: FAILED ($(failure_kind "$log")), input ${artifact:-not kept}, log $log"
    return 1
  fi
}

# Up to $jobs targets at once; each result line is printed as its run ends.
failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

if [ "$failed" -ne 0 ]; then
  # The end of each failed run's log, for a CI page that shows only the output.
  for log in "$dir"/fuzz_*.log; do
    if grep -q -e '==ERROR' -e 'ERROR: libFuzzer' -e 'ALARM:' "$log"; then
      echo "---- end of $log"
      tail -n 40 "$log"
    fi
  done
fi
exit "$failed"
