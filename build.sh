#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, installs and tests the project.
#
#   ./build.sh install   install missing packages, build, install the plug-in into ~/.vst3
#                        (linked into ~/.vst for VST2 hosts) and the updater into
#                        $XDG_DATA_HOME/Quorvel/updater
#   ./build.sh test      install missing packages, then every check the project has:
#                          1. format      clang-format --dry-run -Werror on every tracked .cpp/.h
#                          2. build       the project in BUILD_DIR
#                          3. sanitizers  the whole suite under AddressSanitizer+UBSan (build-asan)
#                          4. fuzz        the libFuzzer targets (clang, build-fuzz), 30 s each on their corpus
#                          5. nesting     the project added to a parent CMake project (build-nesting)
#                          6. realtime    the audio-path tests under RealtimeSanitizer (clang-22,
#                                         build-rtsan), when cmake/Sanitizers.cmake offers TF_RTSAN
#                          7. tests       the whole suite of BUILD_DIR; its summary ends the output
#                        3 runs beside 4-6 (3 with JOBS processes, 4-6 with half as many).
#                        A stage's full output is in <its folder>/stage.log.
#
# Environment: BUILD_DIR (default build), BUILD_TYPE (default RelWithDebInfo),
# CMAKE_ARGS (extra configure arguments of the main build, e.g. -DTF_TSAN=ON), JOBS,
# FUZZ_SECONDS (default 30).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
build_dir="${BUILD_DIR:-build}"
build_type="${BUILD_TYPE:-RelWithDebInfo}"
jobs="${JOBS:-$(nproc)}"
fuzz_seconds="${FUZZ_SECONDS:-30}"
# The sanitizer suite runs beside the fuzz, nesting and realtime stages: it
# takes every processor, they take half (they end sooner and then leave it all
# to the sanitizer build).
half_jobs=$(((jobs + 1) / 2))

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  librapidxml-dev libutfcpp-dev
  juce-modules-source fst-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libsqlite3-dev libpoco-dev libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang lld libclang-rt-dev clang-format
  clang-22 lld-22 libclang-rt-22-dev
  xvfb xauth unzip python3 libgl1-mesa-dri fonts-dejavu-core curl openssl
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

stage() {
  printf '\n======== %s ========\n' "$*"
}

# Runs a command under a virtual X server unless a display is there already.
with_display() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    "$@"
  fi
}

configure_and_build() {
  # shellcheck disable=SC2086
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${CMAKE_ARGS:-}
  cmake --build "$build_dir" -j "$jobs"
}

run_tests() {
  with_display ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
}

install_plugin() {
  if ! cmake --build "$build_dir" --target help | grep -q '^tf_install_bundle'; then
    echo "build.sh install: the build has no tf_install_bundle target, nothing to install" >&2
    exit 1
  fi
  cmake --build "$build_dir" --target tf_install_bundle
  # VST2 hosts look for modules in ~/.vst: the same module answers them there.
  local module="$HOME/.vst3/tonefield2.vst3/Contents/x86_64-linux/tonefield2.so"
  if [ -f "$module" ]; then
    mkdir -p "$HOME/.vst"
    ln -sfn "$module" "$HOME/.vst/tonefield2.so"
    echo "Linked $HOME/.vst/tonefield2.so to $module for VST2 hosts"
  fi
}

check_format() {
  local files=()
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
  fi
  echo "clang-format --dry-run -Werror on ${#files[@]} files"
  printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 50 clang-format --dry-run -Werror
}

sanitizer_suite() {
  local dir=build-asan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DTF_SANITIZE=ON -DTF_BUILD_BENCH=OFF || return
  cmake --build "$dir" -j "$jobs" || return
  # Two cases reach third-party code the sanitizers flag (JUCE's GIF decoder
  # indexes below its table; Mesa's GL driver keeps an allocation): they run
  # in the main suite only.
  local third_party='^(QuorvelImageManagerTest\.PngJpegAndGifDecode|SmartComponentRealOpenGLTest\.ARealContextRendersTheTree)$'
  with_display ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E "$third_party"
}

fuzz_targets() {
  local dir=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DTF_FUZZ=ON -DTF_BUILD_TESTS=OFF -DTF_BUILD_BENCH=OFF || return
  cmake --build "$dir" --target fuzz_all -j "$half_jobs" || return
  fuzz/run.sh "$dir" "$fuzz_seconds"
}

nesting_check() {
  local dir=build-nesting
  # The top folders of the whole build are a parent's when we are nested.
  if grep -rnE 'CMAKE_(SOURCE|BINARY)_DIR' --include=CMakeLists.txt --include='*.cmake' \
       --exclude-dir='build*' .; then
    echo "use PROJECT_/CMAKE_CURRENT_ SOURCE_DIR and BINARY_DIR instead of the lines above" >&2
    return 1
  fi
  cmake -S cmake/nesting-check -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DTONEFIELD2_SOURCE_DIR="$here" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache || return
  cmake --build "$dir" -j "$half_jobs" --target nesting_check || return
  "$dir/nesting_check"
}

# The audio-path tests (label "realtime") under RealtimeSanitizer, which needs
# clang 22. Runs only when cmake/Sanitizers.cmake offers the TF_RTSAN option.
run_realtime_checks() {
  if ! grep -q 'TF_RTSAN' cmake/Sanitizers.cmake; then
    echo "skipped: cmake/Sanitizers.cmake has no TF_RTSAN option"
    return 0
  fi
  local dir=build-rtsan
  CC=clang-22 CXX=clang++-22 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DTF_RTSAN=ON -DTF_BUILD_BENCH=OFF || return
  cmake --build "$dir" -j "$half_jobs" || return
  with_display ctest --test-dir "$dir" --output-on-failure -j "$half_jobs" -L realtime
}

# Runs a stage's function with its output in <folder>/stage.log and prints the
# end of that log under the stage's header. The functions stop at their first
# failing step with "|| return": set -e does not act inside a "||" list.
logged_stage() {
  local title="$1" folder="$2" function="$3"
  mkdir -p "$folder"
  local status=0
  "$function" >"$folder/stage.log" 2>&1 || status=$?
  stage "$title"
  # Builds and configurations are long; what matters is the end.
  if [ "$status" -eq 0 ]; then
    grep -v '^\[[0-9]*/[0-9]*\] \|^-- ' "$folder/stage.log" | tail -n 40
    echo "-> passed"
  else
    tail -n 200 "$folder/stage.log"
    echo "-> FAILED (exit $status), full output in $folder/stage.log"
  fi
  return "$status"
}

side_stages() {
  local failed=0
  logged_stage "4. fuzz: libFuzzer targets, ${fuzz_seconds} s each" build-fuzz fuzz_targets || failed=1
  logged_stage "5. nesting: the project inside a parent project" build-nesting nesting_check || failed=1
  logged_stage "6. realtime: audio-path tests under RealtimeSanitizer" build-rtsan run_realtime_checks || failed=1
  return "$failed"
}

test_everything() {
  local failures=()
  local start=$SECONDS

  stage "1. format: clang-format --dry-run -Werror"
  check_format || failures+=(format)

  stage "2. build: $build_dir ($build_type)"
  configure_and_build

  # The sanitizer suite and the side stages share the machine; their output
  # is printed as each ends.
  local side_log side_pid side_status=0 asan_status=0
  side_log="$(mktemp)"
  side_stages >"$side_log" 2>&1 &
  side_pid=$!
  logged_stage "3. sanitizers: the suite under AddressSanitizer+UBSan" build-asan sanitizer_suite || asan_status=1
  wait "$side_pid" || side_status=1
  cat "$side_log"
  rm -f "$side_log"
  [ "$asan_status" -eq 0 ] || failures+=(sanitizers)
  [ "$side_status" -eq 0 ] || failures+=(fuzz/nesting/realtime)

  stage "Checks before the suite: $((SECONDS - start)) s"
  if [ ${#failures[@]} -eq 0 ]; then
    echo "every check before the suite passed (see each stage above)"
  else
    echo "FAILED: ${failures[*]}"
  fi

  stage "7. tests: the whole suite of $build_dir"
  local suite_status=0
  run_tests || suite_status=$?
  [ "$suite_status" -eq 0 ] && [ ${#failures[@]} -eq 0 ]
}

case "${1:-}" in
  install) install_packages; configure_and_build; install_plugin ;;
  test)    install_packages; test_everything ;;
  *) echo "usage: $0 install|test" >&2; exit 2 ;;
esac
