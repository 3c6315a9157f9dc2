#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   TB_SANITIZE=1  builds with AddressSanitizer and UndefinedBehaviorSanitizer
#                  (into build-asan, or build-clang when CXX is clang++)
#   CC=clang CXX=clang++  builds with clang (into build-clang-plain, or
#                  build-clang with TB_SANITIZE; a build folder keeps the
#                  compiler it was first configured with)
#   TB_BUILD_ONLY=1  builds every target and runs no test
#   BUILD_DIR=...  another build folder
#   JOBS=...       parallel jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_BUILD_BENCH=ON)
default_dir=build
[[ "${CXX:-}" == *clang* ]] && default_dir=build-clang-plain
if [[ "${TB_SANITIZE:-0}" != 0 ]]; then
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_SANITIZE=ON -DTB_BUILD_BENCH=OFF)
  default_dir=build-asan
  [[ "${CXX:-}" == *clang* ]] && default_dir=build-clang
  # Any finding fails its test program.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
fi
BUILD_DIR="${BUILD_DIR:-$default_dir}"
jobs="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -G Ninja "${options[@]}" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$jobs"
[[ "${TB_BUILD_ONLY:-0}" != 0 ]] && exit 0
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Oslo
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$jobs" --timeout 600
