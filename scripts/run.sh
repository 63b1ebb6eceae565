#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (optionally on a project folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QC_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" quorline-code >&2
exec "$build/src/main/quorline-code" "$@"
