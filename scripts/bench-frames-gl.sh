#!/usr/bin/env bash
# Runs the frame benchmarks of the transcript and the sidebar on an X server in memory (Xvfb),
# drawn through OpenGL on Mesa's software rasteriser (llvmpipe), each beside its plain Qt Quick
# list; both print the ratios. A benchmark, never a test: run it by hand on a quiet machine.
#   scripts/bench-frames-gl.sh [build folder]    (needs xvfb-run, Mesa and the two bench targets)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${QC_BUILD_DIR:-$root/build}}"
transcript="$build/tests/ui/chat/transcript/view/bench_transcript"
sidebar="$build/tests/ui/sidebar/bench_sidebar_frames"
for b in "$transcript" "$sidebar"; do
  [[ -x "$b" ]] || { echo "missing $b: cmake --build $build --target bench_transcript bench_sidebar_frames" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb QC_BENCH_RHI=opengl QSG_RHI_BACKEND=opengl LIBGL_ALWAYS_SOFTWARE=1
# Each run gets its own server (-a picks a free display number).
run() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }
echo "== load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== transcript (OpenGL on llvmpipe under Xvfb)"
run "$transcript"
echo "== sidebar (OpenGL on llvmpipe under Xvfb)"
run "$sidebar" --benchmark_min_time=2
