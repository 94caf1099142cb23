#!/usr/bin/env bash
# Builds bench_reader_bench and runs it twice — OpenMP threads as the system gives
# them, then OMP_THREAD_LIMIT=1 (for our engine and the `tesseract` command alike) —
# and prints the ratios of our readers to their peers, in wall time and in CPU time
# (ours: every thread of the process; peers: the finished child commands).
# Usage: bench/run_reader_bench.sh [build-dir]   (default: build-bench)
#        BENCH_BIN=path/to/bench_reader_bench bench/run_reader_bench.sh   (already built)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
BIN=${BENCH_BIN:-$BUILD/bench_reader_bench}
if [ -z "${BENCH_BIN:-}" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DOMBRIVEL_DESKTOP=OFF -DOMBRIVEL_TESTS=OFF -DOMBRIVEL_BENCH=ON >/dev/null
  ninja -C "$BUILD" -j2 bench_reader_bench >/dev/null
fi
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

"$BIN" --benchmark_format=json >"$OUT/default.json"
OMP_THREAD_LIMIT=1 "$BIN" --benchmark_format=json >"$OUT/single.json"

python3 - "$OUT/default.json" "$OUT/single.json" <<'PY'
import json, sys
def load(path):
    return {b["name"].split("/")[0]: (b["real_time"], b["cpu_ms"]) for b in json.load(open(path))["benchmarks"]}
runs = {"threads: default": load(sys.argv[1]), "OMP_THREAD_LIMIT=1": load(sys.argv[2])}
pairs = [
    ("1 image, model loaded per image vs tesseract", "BM_OcrOneImage_ModelLoadedPerImage", "BM_OcrOneImage_TesseractCommand"),
    ("1 image, model kept loaded vs tesseract", "BM_OcrOneImage_ModelKeptLoaded", "BM_OcrOneImage_TesseractCommand"),
    ("10 images, one session vs 10 tesseract runs", "BM_OcrBatch10_OneSession", "BM_OcrBatch10_TesseractCommand"),
    ("10 images, import batch (a reader per core) vs 10 tesseract runs", "BM_OcrBatch10_ParallelBatch", "BM_OcrBatch10_TesseractCommand"),
    ("10 images, one session vs fresh engine each", "BM_OcrBatch10_OneSession", "BM_OcrBatch10_FreshEnginePerImage"),
    ("20-page PDF, readPdfText vs pdftotext", "BM_Pdf20Pages_ReadPdfText", "BM_Pdf20Pages_Pdftotext"),
]
for label, run in runs.items():
    floor = run["BM_ProcessStartFloor"]
    print(f"== {label} (process start floor {floor[0]:.1f} ms wall, {floor[1]:.1f} ms CPU)")
    print(f"  {'':48s} {'wall ours':>10s} {'peer':>9s} {'ratio':>6s}   {'CPU ours':>9s} {'peer':>9s} {'ratio':>6s}")
    for name, ours, peer in pairs:
        (wo, co), (wp, cp) = run[ours], run[peer]
        print(f"  {name:48s} {wo:10.1f} {wp:9.1f} {wo / wp:6.2f}   {co:9.1f} {cp:9.1f} {co / cp:6.2f}")
PY
