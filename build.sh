#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, installs and tests the project.
#
#   ./build.sh install   install the missing build packages, build an optimised plug-in and
#                        updater without debug information in build-release, and install the
#                        plug-in into ~/.vst3 (linked into ~/.vst for VST2 hosts) and the updater
#                        into $XDG_DATA_HOME/Quorvel/updater
#   ./build.sh test      install the missing build and test packages, then run every stage of
#                        the table below; ctest's summary of the main suite ends the output
#   ./build.sh test NAME...  only the named stages, e.g. ./build.sh test format nesting
#   ./build.sh stages    print that table
#
# Environment: BUILD_DIR (default build), BUILD_TYPE (default RelWithDebInfo),
# CMAKE_ARGS (extra configure arguments of the main build), JOBS, FUZZ_SECONDS (default 30).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
build_dir="${BUILD_DIR:-build}"
build_type="${BUILD_TYPE:-RelWithDebInfo}"
jobs="${JOBS:-$(nproc)}"
fuzz_seconds="${FUZZ_SECONDS:-30}"
release_dir=build-release
# ccache keeps files compiled against a precompiled header only with these allowances.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
# The checking builds link with lld, several times faster than the default
# linker on the large test programs; what is installed links as a user's build does.
lld_link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
          -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
# The checking builds keep line tables only: enough for every report's stack
# and every failing test's backtrace, at two thirds of the full debug
# information's compile time and a fraction of its link time and disk.
line_tables=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
# The AddressSanitizer build compiles at -O1, which the sanitizer is made to
# work at, in less time than -O2.
asan_tables=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

# The stages of `./build.sh test`, in order; stage_<name> below runs each.
# The "first" lane runs one stage after the other; then the "wide" lane and the
# "side" lane (each one stage after the other) run beside each other, sharing
# the JOBS processors; the "last" lane ends the run. A stage of the wide or side
# lane keeps its full output in <folder>/stage.log and shows the end of it when
# it is over. The suite runs last so that its summary ends the output.
#   name        lane   folder         title
stage_table=(
  "format      first  .              clang-format --dry-run -Werror on every tracked .cpp and .h file"
  "build       first  BUILD_DIR      the project, warnings as errors"
  "sanitizers  wide   build-asan     the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  "release     side   build-release  the optimised plug-in and updater without debug information (./build.sh install's)"
  "nesting     side   build-nesting  the project added to a parent project: tests and benchmarks off, tf:: targets there"
  "realtime    side   build-rtsan    the audio-path suites (ctest label realtime) under RealtimeSanitizer, clang 22"
  "fuzz        side   build-fuzz     the libFuzzer targets (clang), FUZZ_SECONDS each on their corpus"
  "threads     side   build-tsan     the threaded suites (ctest label threads) under ThreadSanitizer"
  "tests       last   BUILD_DIR      the whole suite of BUILD_DIR under xvfb-run; the real-host scenarios host the release module"
)

# What building and installing needs.
build_packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  librapidxml-dev libutfcpp-dev
  juce-modules-source fst-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libsqlite3-dev libpoco-dev libssl-dev
)
# What the checks need on top: test and benchmark frameworks, the clang
# toolchains of the fuzz and realtime stages, a virtual display and the tools
# some tests call (Ardour's headless Lua session for the Ardour scenario).
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang lld libclang-rt-dev clang-format
  clang-22 lld-22 libclang-rt-22-dev
  xvfb xauth unzip python3 libgl1-mesa-dri fonts-dejavu-core curl openssl
  ardour
)

install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Runs a command under a virtual X server unless a display is there already.
# -noreset: by default the server resets whenever its last client leaves, and a
# test program connecting at that moment loses its connection; with many test
# programs starting and ending at once that moment comes often.
with_display() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
  else
    "$@"
  fi
}

# Answers whether a configured build folder has the given target. The list is
# read whole: grep -q would stop reading at the first match, and the build tool,
# cut off mid-list, fails the pipeline (pipefail) as if the target were missing.
has_target() {
  local targets
  targets="$(cmake --build "$1" --target help)" || return
  grep -q "^$2:" <<<"$targets"
}

# The optimised build that is installed: no -g, and the linker drops the symbol
# tables too, so the module carries code only. Its own folder, so installing
# never rebuilds the test build with other flags.
configure_release() {
  cmake -S . -B "$release_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTF_BUILD_TESTS=OFF -DTF_BUILD_BENCH=OFF \
    -DCMAKE_MODULE_LINKER_FLAGS=-s -DCMAKE_SHARED_LINKER_FLAGS=-s -DCMAKE_EXE_LINKER_FLAGS=-s "$@"
}

install_release() {
  configure_release
  cmake --build "$release_dir" -j "$jobs" --target tf_install_bundle
  local module="$HOME/.vst3/tonefield2.vst3/Contents/x86_64-linux/tonefield2.so"
  echo "installed module: $(du -h "$module" | cut -f1)"
  # VST2 hosts look for modules in ~/.vst: the same module answers them there.
  mkdir -p "$HOME/.vst"
  ln -sfn "$module" "$HOME/.vst/tonefield2.so"
  echo "Linked $HOME/.vst/tonefield2.so to $module for VST2 hosts"
}

# A precompiled header is a few hundred MB and needed only while compiling: a
# checking build drops its own once built, before its suite runs, so that the
# run's builds side by side fit on the disk. (The release build keeps its own:
# the real-host scenarios build its install target again.)
drop_precompiled_headers() {
  find "$1" -name 'cmake_pch.hxx.gch' -delete
}

# Builds in a stage's folder with the stage's processes: every processor, and
# while two lanes build side by side ninja starts no job while the load is
# above the processor count, so that whichever lane is left takes the whole
# machine.
build_stage() {
  local dir="$1"
  shift
  cmake --build "$dir" -j "$stage_jobs" "$@" ${stage_load:+-- -l "$stage_load"}
}

# Makes a fresh folder of a path at least 60 bytes long in the temporary
# folder and prints its path.
make_long_temporary_folder() {
  mktemp -d "${TMPDIR:-/tmp}/tf-suite-temporary-folder-of-a-long-path-as-runners-have.XXXXXX"
}

# Runs a stage's tests. A suite is not held to the load: with the other
# lane's build keeping the load up it would run one test at a time, and its
# short tests give the processors back soon anyway. Every suite runs in a
# temporary folder of a long path, as CI runners often have: a Unix socket's
# path holds at most 107 bytes, and what fits below /tmp may not fit there.
test_stage() {
  local temporary status=0
  temporary="$(make_long_temporary_folder)" || return
  TMPDIR="$temporary" with_display ctest --test-dir "$1" --output-on-failure -j "$stage_jobs" "${@:2}" || status=$?
  rm -rf "$temporary"
  return "$status"
}

#------------------------------------------------------------------------------
# The stages. Each answers its status; stage_jobs and stage_load are the lane's.
# A stage stops at its first failing step with "|| return": set -e does not
# act inside a "||" list.

stage_format() {
  local files=()
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
  fi
  echo "clang-format --dry-run -Werror on ${#files[@]} files"
  printf '%s\0' "${files[@]}" | xargs -0 -P "$stage_jobs" -n 50 clang-format --dry-run -Werror
}

stage_build() {
  # shellcheck disable=SC2086
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DTF_WERROR=ON "${lld_link[@]}" \
    "${line_tables[@]}" -DTF_REAL_HOST_RELEASE_BUILD="$here/$release_dir" ${CMAKE_ARGS:-} || return
  build_stage "$build_dir" || return
  drop_precompiled_headers "$build_dir"
}

stage_sanitizers() {
  local dir=build-asan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DTF_SANITIZE=ON -DTF_WERROR=ON \
    -DTF_BUILD_BENCH=OFF "${lld_link[@]}" "${asan_tables[@]}" || return
  build_stage "$dir" || return
  drop_precompiled_headers "$dir"
  # Two cases reach third-party code the sanitizers flag (JUCE's GIF decoder
  # indexes below its table; Mesa's GL driver keeps an allocation): they run
  # in the main suite only.
  local third_party='^(QuorvelImageManagerTest\.PngJpegAndGifDecode|SmartComponentRealOpenGLTest\.ARealContextRendersTheTree)$'
  test_stage "$dir" -E "$third_party"
}

stage_release() {
  configure_release -DTF_WERROR=ON || return
  build_stage "$release_dir" || return
  local module="$release_dir/VST3/tonefield2.vst3/Contents/x86_64-linux/tonefield2.so"
  echo "release module: $(du -h "$module" | cut -f1), $(readelf -S "$module" | grep -c '\.debug_') debug sections"
}

stage_nesting() {
  local dir=build-nesting
  # The top folders of the whole build are a parent's when we are nested.
  if grep -rnE 'CMAKE_(SOURCE|BINARY)_DIR' --include=CMakeLists.txt --include='*.cmake' \
       --exclude-dir='build*' .; then
    echo "use PROJECT_/CMAKE_CURRENT_ SOURCE_DIR and BINARY_DIR instead of the lines above" >&2
    return 1
  fi
  # Whether the project nests is a matter of its CMake, not of its flags: an
  # optimised build without debug information answers it soonest.
  cmake -S cmake/nesting-check -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${lld_link[@]}" \
    -DTONEFIELD2_SOURCE_DIR="$here" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache || return
  build_stage "$dir" --target nesting_check || return
  "$dir/nesting_check"
}

stage_realtime() {
  local dir=build-rtsan
  CC=clang-22 CXX=clang++-22 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DTF_RTSAN=ON -DTF_WERROR=ON -DTF_BUILD_BENCH=OFF "${line_tables[@]}" || return
  build_stage "$dir" --target realtime_suites || return
  drop_precompiled_headers "$dir"
  test_stage "$dir" -L realtime
}

stage_fuzz() {
  local dir=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DTF_FUZZ=ON -DTF_WERROR=ON -DTF_BUILD_TESTS=OFF -DTF_BUILD_BENCH=OFF "${line_tables[@]}" || return
  build_stage "$dir" --target fuzz_all || return
  fuzz/run.sh "$dir" "$fuzz_seconds"
}

stage_threads() {
  local dir=build-tsan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DTF_TSAN=ON -DTF_WERROR=ON \
    -DTF_BUILD_BENCH=OFF "${lld_link[@]}" "${line_tables[@]}" || return
  if ! has_target "$dir" threads_suites; then
    echo "skipped: no suite carries the ctest label threads yet, so there is no threads_suites target"
    return 0
  fi
  build_stage "$dir" --target threads_suites || return
  drop_precompiled_headers "$dir"
  # Mesa's software GL driver races between its own threads, which the
  # sanitizer reports now and then under load: the real-context case runs in
  # the main suite only, as it does for the AddressSanitizer stage.
  test_stage "$dir" -L threads -E '^SmartComponentRealOpenGLTest\.ARealContextRendersTheTree$'
}

stage_tests() {
  test_stage "$build_dir"
}

#------------------------------------------------------------------------------
# The runner: reads the table, prints a header per stage, runs the lanes.

stage_names=() stage_lanes=() stage_folders=() stage_titles=()
for row in "${stage_table[@]}"; do
  read -r name lane folder title <<<"$row"
  folder="${folder/BUILD_DIR/$build_dir}"
  title="${title//BUILD_DIR/$build_dir}"
  title="${title//FUZZ_SECONDS/${fuzz_seconds} s}"
  stage_names+=("$name") stage_lanes+=("$lane") stage_folders+=("$folder") stage_titles+=("$title")
done

header() {
  printf '\n======== %s. %s: %s ========\n' "$(($1 + 1))" "${stage_names[$1]}" "${stage_titles[$1]}"
}

# Runs stage i with its output on the console; records the result.
run_live() {
  local i="$1" start=$SECONDS status=0
  header "$i"
  "stage_${stage_names[$i]}" || status=$?
  record "$i" "$status" $((SECONDS - start))
  return "$status"
}

# Runs stage i with its output in <folder>/stage.log, then prints the header
# and the end of that log. Builds and configurations are long; what matters is
# the end.
run_logged() {
  local i="$1" start=$SECONDS status=0 folder="${stage_folders[$i]}"
  mkdir -p "$folder"
  "stage_${stage_names[$i]}" >"$folder/stage.log" 2>&1 || status=$?
  header "$i"
  if [ "$status" -eq 0 ]; then
    grep -v '^\[[0-9]*/[0-9]*\] \|^-- ' "$folder/stage.log" | tail -n 40
    echo "-> passed in $((SECONDS - start)) s"
  else
    tail -n 200 "$folder/stage.log"
    echo "-> FAILED (exit $status) in $((SECONDS - start)) s, full output in $folder/stage.log"
  fi
  record "$i" "$status" $((SECONDS - start))
  return "$status"
}

# Stages of the wide and side lanes run in subshells: their results come back
# as lines of this file.
results_file="" side_log=""
record() {
  echo "$1 $2 $3" >>"$results_file"
}

# The stages to run: every one unless names were given.
selected_stages=()
is_selected() {
  [ ${#selected_stages[@]} -eq 0 ] && return 0
  local name
  for name in "${selected_stages[@]}"; do
    [ "$name" = "$1" ] && return 0
  done
  return 1
}

# Runs the selected stages of one lane one after the other: live or logged.
run_lane() {
  local lane="$1" mode="$2" i failed=0
  for i in "${!stage_names[@]}"; do
    [ "${stage_lanes[$i]}" = "$lane" ] && is_selected "${stage_names[$i]}" || continue
    "run_$mode" "$i" || failed=1
  done
  return "$failed"
}

print_results() {
  local i status seconds failed=()
  printf '\n======== Stages before the suite ========\n'
  while read -r i status seconds; do
    if [ "$status" -eq 0 ]; then
      printf '  %-11s passed  %5d s\n' "${stage_names[$i]}" "$seconds"
    else
      printf '  %-11s FAILED  %5d s\n' "${stage_names[$i]}" "$seconds"
      failed+=("${stage_names[$i]}")
    fi
  done < <(sort -n "$results_file")
  [ ${#failed[@]} -eq 0 ] && echo "every stage before the suite passed" || echo "FAILED: ${failed[*]}"
  [ ${#failed[@]} -eq 0 ]
}

test_everything() {
  local start=$SECONDS status=0
  results_file="$(mktemp)"
  side_log="$(mktemp)"
  trap 'rm -f "$results_file" "$side_log"' EXIT

  stage_jobs="$jobs"
  run_lane first live || true
  # Nothing after a failed build can run.
  if is_selected build && ! grep -q "^$(index_of build) 0 " "$results_file"; then
    print_results || true
    return 1
  fi

  # Both lanes may take every processor, held to the machine's load together
  # (build_stage): whichever lane is still running takes all of it.
  (stage_load="$jobs"; run_lane side logged) >"$side_log" 2>&1 &
  local side_pid=$!
  (stage_load="$jobs"; run_lane wide logged) || true
  wait "$side_pid" || true
  cat "$side_log"

  print_results || status=1
  echo "$((SECONDS - start)) s so far"

  run_lane last live || status=1
  return "$status"
}

index_of() {
  local i
  for i in "${!stage_names[@]}"; do
    [ "${stage_names[$i]}" = "$1" ] && echo "$i" && return 0
  done
  return 1
}

print_stages() {
  local i
  for i in "${!stage_names[@]}"; do
    printf '%2d. %-11s %-6s %-14s %s\n' $((i + 1)) "${stage_names[$i]}" "${stage_lanes[$i]}" \
      "${stage_folders[$i]}" "${stage_titles[$i]}"
  done
}

case "${1:-}" in
  install) install_packages "${build_packages[@]}"; install_release ;;
  test)
    shift
    for name in "$@"; do
      index_of "$name" >/dev/null || { echo "no stage named $name; ./build.sh stages lists them" >&2; exit 2; }
    done
    selected_stages=("$@")
    install_packages "${build_packages[@]}" "${test_packages[@]}"
    test_everything
    ;;
  stages)  print_stages ;;
  *) echo "usage: $0 install|test|stages" >&2; exit 2 ;;
esac
