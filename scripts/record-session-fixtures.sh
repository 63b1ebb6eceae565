#!/usr/bin/env bash
# Records the real agents' output (the pinned Claude Rido and both Pi lines against the stub
# model server) as the session's replay fixtures, then writes the replay goldens from them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-test-peers.sh
taskset -c 2-7 ninja -C build -j3 test_session_real test_session
fixtures="$PWD/tests/session/fixtures"
mkdir -p "$fixtures"
QT_QPA_PLATFORM=offscreen QC_SOURCE_DIR="$PWD" QC_RECORD_FIXTURES="$fixtures" build/tests/session/real/test_session_real
QT_QPA_PLATFORM=offscreen QC_SOURCE_DIR="$PWD" QC_UPDATE_GOLDENS=1 build/tests/session/test_session --gtest_filter='Replay*'
