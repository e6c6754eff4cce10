#!/usr/bin/env bash
# Builds (Release) and runs every benchmark; arguments go to Google Benchmark
# (for example --benchmark_filter=Spring).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh mivex_bench   # with the deliverables and tools it runs
build/bench/mivex_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true "$@"
