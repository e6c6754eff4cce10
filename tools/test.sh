#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, then the ThreadSanitizer tests and a bounded
# fuzzing run of the readers of outside data (this is what CI runs).
#
# ThreadSanitizer: build-tsan (clang, MIVEX_SANITIZER=thread) runs the tests of tsan_filter below,
# in both test programs of the product (mivex_tests, and mivex_editor_tests for the editor's):
# the convolvers' hand-over between the audio thread and their tail threads (including a slowed
# and a held tail thread), the process's one preparation thread, and every suite whose name ends
# in "ThreadSafety" (the bank rescan while rendering, destruction during a rescan, the bank loader,
# MIDI learning, the editor's refresh while rendering). To add tests to this run, name their suite
# ...ThreadSafety or add a pattern to tsan_filter; MIVEX_TSAN_FILTER replaces the filter for one run.
#
# AddressSanitizer: build-asan (clang, MIVEX_SANITIZER=address, with UBSan) builds the product, the
# tools and the benchmarks (so that clang sees every file of ours, as GCC does in build/), and
# renders through the CLAP and VST2 entries; any report fails the run.
#
# Fuzzing: build-fuzz (clang, MIVEX_SANITIZER=fuzzer, ASan and UBSan) runs each libFuzzer target
# of tests/fuzz for MIVEX_FUZZ_SECONDS (default 30) from the seeds in tests/fuzz/corpus/<target>;
# a crash, a leak or an input slower than 2 s fails the run; such inputs are kept in
# build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
tools/build.sh   # everything: the deliverables, the tools, the tests and the benchmarks
# Tests that need a screen start their own Xvfb; every other test stays off any X server (JUCE
# opens ":0" when DISPLAY is unset, which may be one of those short-lived servers).
export DISPLAY=:1999
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

jobs="$(nproc)"
sanitized=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           -DMIVEX_BUILD_BENCHMARKS=OFF -DMIVEX_BUILD_TOOLS=OFF)

# ThreadSanitizer. A build-tsan configured another way (an older compiler choice) starts afresh.
tsan_filter='Convolver.*:*ThreadedConvolver*:ConvolverEngine.*:PreparationThread.*:SpringEffect.*:*SpringEndToEnd*:*ThreadSafety.*'
if [ -f build-tsan/CMakeCache.txt ] && ! grep -q '^MIVEX_SANITIZER:STRING=thread$' build-tsan/CMakeCache.txt; then
    rm -rf build-tsan
fi
cmake -S . -B build-tsan "${sanitized[@]}" -DMIVEX_SANITIZER=thread
cmake --build build-tsan --parallel "$jobs" --target mivex_tests mivex_editor_tests
for program in mivex_tests mivex_editor_tests; do
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        "build-tsan/tests/$program" --gtest_filter="${MIVEX_TSAN_FILTER:-$tsan_filter}"
done

# AddressSanitizer with UBSan: the deliverables built with MIVEX_SANITIZER=address, rendered
# through the CLAP and the VST2 entry (with notes, so the pulse and noise paths run) by the
# render host built the same way. Any report stops the run.
cmake -S . -B build-asan "${sanitized[@]}" -DMIVEX_BUILD_TOOLS=ON -DMIVEX_BUILD_BENCHMARKS=ON -DMIVEX_BUILD_TESTS=OFF \
      -DMIVEX_SANITIZER=address
cmake --build build-asan --parallel "$jobs"
asan_home="$(mktemp -d)"   # the plug-in's documents folder lives under HOME: never the user's
for format in clap vst2; do
    plugin=build-asan/formats/clap/MIVEX.clap
    [ "$format" = vst2 ] && plugin=build-asan/formats/mivex_plugin_artefacts/RelWithDebInfo/VST/MIVEX.so
    echo "rendering through $plugin under AddressSanitizer and UBSan"
    HOME="$asan_home" ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        build-asan/tools/banks/mivex-demo-banks
    HOME="$asan_home" ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        build-asan/tools/render/mivex-render --format "$format" --plugin "$plugin" --bars 2 \
        --note 60@0:1 --note 67@1.5:0.5:0.7 --out "build-asan/render-$format.wav"
done
rm -rf "$asan_home"

# Fuzzing: every reader of outside data and the sample loader, MIVEX_FUZZ_SECONDS (default 30)
# each. A crash, a leak, or one input that takes more than 2 s fails the run. The inputs that broke
# JUCE's XML reader are seeds of every XML target (tests/fuzz/corpus; the two large ones are
# generated here).
fuzzers=(HostState PresetFile Settings MidiLearn SampleDatabase NewsCache XmlReader SampleFile)
xml_fuzzers=(HostState PresetFile Settings MidiLearn SampleDatabase NewsCache XmlReader)
cmake -S . -B build-fuzz "${sanitized[@]}" -DMIVEX_SANITIZER=fuzzer -DMIVEX_BUILD_TESTS=OFF
cmake --build build-fuzz --parallel "$jobs" --target "${fuzzers[@]/#/mivex_fuzz_}"

mkdir -p build-fuzz/artifacts
passed=0
for name in "${fuzzers[@]}"; do
    corpus="$PWD/build-fuzz/corpus/$name"   # absolute: the targets change their working folder
    mkdir -p "$corpus"
    cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
    if [[ " ${xml_fuzzers[*]} " == *" $name "* ]]; then
        python3 -c 'import sys; open(sys.argv[1], "w").write("<ROOT><!--" + "</>" * 40000 + "-->" + "<a>" * 40000)' \
            "$corpus/issue-hidden-close-tags"
        python3 -c 'import sys; open(sys.argv[1], "w").write("<MIVEX_SETTINGS>" + "<a>" * 30000)' "$corpus/issue-deep-state"
    fi
    echo "fuzzing $name for ${MIVEX_FUZZ_SECONDS:-30} s"
    "build-fuzz/tests/fuzz/mivex_fuzz_$name" -max_total_time="${MIVEX_FUZZ_SECONDS:-30}" -timeout=2 -detect_leaks=1 \
        -rss_limit_mb=4096 -print_final_stats=0 -artifact_prefix="$PWD/build-fuzz/artifacts/$name-" "$corpus"
    passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
