#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The convolvers' hand-over between the audio thread and their tail threads, under
# ThreadSanitizer; the cases include a deliberately slowed and a held tail thread.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIVEX_BUILD_TOOLS=OFF -DMIVEX_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan --parallel "$(nproc)" --target mivex_tests
TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/mivex_tests \
    --gtest_filter='Convolver.*:*ThreadedConvolver*:ConvolverEngine.*:SpringEffect.*:*SpringEndToEnd*'
