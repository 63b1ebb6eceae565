#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (optionally on a project folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QC_BUILD_DIR:-$root/build}"
QC_BUILD_TESTS=OFF "$root/scripts/build.sh" >&2
exec "$build/src/main/quorline-code" "$@"
