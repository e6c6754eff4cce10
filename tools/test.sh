#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, then the ThreadSanitizer tests and a bounded
# fuzzing run of the readers of outside data (this is what CI runs).
#
# ThreadSanitizer: build-tsan (clang, MIVEX_SANITIZER=thread) runs the tests of tsan_filter below:
# the convolvers' hand-over between the audio thread and their tail threads (including a slowed
# and a held tail thread), and every suite whose name ends in "ThreadSafety" (the bank rescan
# while rendering, destruction during a rescan, the bank loader, MIDI learning). To add tests to
# this run, name their suite ...ThreadSafety or add a pattern to tsan_filter; MIVEX_TSAN_FILTER
# replaces the filter for one run.
#
# Fuzzing: build-fuzz (clang, MIVEX_SANITIZER=fuzzer, ASan and UBSan) runs each libFuzzer target
# of tests/fuzz for MIVEX_FUZZ_SECONDS (default 8) from the seeds in tests/fuzz/corpus/<target>;
# inputs that crash are kept in build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
tools/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

jobs="$(nproc)"
sanitized=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           -DMIVEX_BUILD_BENCHMARKS=OFF -DMIVEX_BUILD_TOOLS=OFF)

# ThreadSanitizer. A build-tsan configured another way (an older compiler choice) starts afresh.
tsan_filter='Convolver.*:*ThreadedConvolver*:ConvolverEngine.*:SpringEffect.*:*SpringEndToEnd*:*ThreadSafety.*'
if [ -f build-tsan/CMakeCache.txt ] && ! grep -q '^MIVEX_SANITIZER:STRING=thread$' build-tsan/CMakeCache.txt; then
    rm -rf build-tsan
fi
cmake -S . -B build-tsan "${sanitized[@]}" -DMIVEX_SANITIZER=thread
cmake --build build-tsan --parallel "$jobs" --target mivex_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    build-tsan/tests/mivex_tests --gtest_filter="${MIVEX_TSAN_FILTER:-$tsan_filter}"

# Fuzzing.
fuzzers=(HostState PresetFile Settings MidiLearn SampleDatabase NewsCache)
cmake -S . -B build-fuzz "${sanitized[@]}" -DMIVEX_SANITIZER=fuzzer -DMIVEX_BUILD_TESTS=OFF
cmake --build build-fuzz --parallel "$jobs" --target "${fuzzers[@]/#/mivex_fuzz_}"

mkdir -p build-fuzz/artifacts
passed=0
for name in "${fuzzers[@]}"; do
    corpus="$PWD/build-fuzz/corpus/$name"   # absolute: the targets change their working folder
    mkdir -p "$corpus"
    cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
    echo "fuzzing $name for ${MIVEX_FUZZ_SECONDS:-8} s"
    "build-fuzz/tests/fuzz/mivex_fuzz_$name" -max_total_time="${MIVEX_FUZZ_SECONDS:-8}" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=0 -artifact_prefix="$PWD/build-fuzz/artifacts/$name-" "$corpus"
    passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
