#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QC_BUILD_DIR:-$root/build}"
# The program and the tests: the benchmarks and the header checks are not needed to run them.
"$root/scripts/build.sh" all
"$root/scripts/install-test-peers.sh"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# Twice as many tests as cores: most of them spend their time waiting on child processes, shells,
# git and sockets (on 2 cores this cut the run from 6.0 to 4.5 minutes).
ctest --output-on-failure --parallel "$(( $(nproc) * 2 ))" --timeout 600 "$@"
