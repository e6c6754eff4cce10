#pragma once

#include "core/MivexProcessor.h"
#include "core/vantle/XmlFiles.h"

#include <cstddef>
#include <cstdint>

/** The entry point that libFuzzer calls once per input. */
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace mivex::fuzz
{

/** One processor for the whole fuzzing run, in a data root of its own, with the working folder
    moved into an empty folder, so that any file written outside the data tree shows. */
struct FuzzSession
{
    static FuzzSession& get();

    juce::File documents;     // stands in for the system's documents folder
    juce::File sandbox;       // the working folder: must stay empty
    std::unique_ptr<MivexProcessor> processor;

    /** Stops the run (a crash for libFuzzer) when a file appeared outside the data tree. */
    void checkNothingWrittenOutside() const;

private:
    FuzzSession();
};

/** The input as text, the way a file of it would be read. */
juce::String textOf (const uint8_t* data, size_t size);

/** Writes the input as a file's whole content. */
void writeInput (const juce::File& file, const uint8_t* data, size_t size);

/** Stops the run with a message. */
[[noreturn]] void fail (const char* what);

} // namespace mivex::fuzz
