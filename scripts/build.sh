#!/usr/bin/env bash
# Configures and builds into build/ (optimised, with debug info). Extra arguments are
# build targets; without any, everything is built: the program, the tests, the benchmarks and the
# header checks (`all` is the program and the tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QC_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
[ $# -gt 0 ] || set -- all benchmarks header_checks
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]+"${targets[@]}"}"
