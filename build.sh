#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, installs and tests the project.
#
#   ./build.sh install   install missing packages, build, install the plug-in into ~/.vst3
#                        and the updater into $XDG_DATA_HOME/Quorvel/updater
#   ./build.sh test      install missing packages, build, run the whole test suite
#
# Environment: BUILD_DIR (default build), BUILD_TYPE (default RelWithDebInfo),
# CMAKE_ARGS (extra configure arguments, e.g. -DTF_SANITIZE=ON), JOBS.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
build_dir="${BUILD_DIR:-build}"
build_type="${BUILD_TYPE:-RelWithDebInfo}"
jobs="${JOBS:-$(nproc)}"

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  librapidxml-dev libutfcpp-dev
  juce-modules-source fst-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libsqlite3-dev
  libpoco-dev libssl-dev openssl curl
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth unzip python3 libgl1-mesa-dri fonts-dejavu-core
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

configure_and_build() {
  # shellcheck disable=SC2086
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${CMAKE_ARGS:-}
  cmake --build "$build_dir" -j "$jobs"
}

run_tests() {
  local ctest=(ctest --test-dir "$build_dir" --output-on-failure -j "$jobs")
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest[@]}"
  else
    "${ctest[@]}"
  fi
}

install_plugin() {
  if cmake --build "$build_dir" --target help | grep -q '^tf_install_bundle'; then
    cmake --build "$build_dir" --target tf_install_bundle
  fi
}

case "${1:-}" in
  install) install_packages; configure_and_build; install_plugin ;;
  test)    install_packages; configure_and_build; run_tests ;;
  *) echo "usage: $0 install|test" >&2; exit 2 ;;
esac
