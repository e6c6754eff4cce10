// The MIDI-learn file, read at construction.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = mivex::fuzz::FuzzSession::get();
    auto& map = session.processor->midiLearn;

    mivex::fuzz::writeInput (juce::File (map.settings.midiLearnFile()), data, size);
    // The session's map already exists, so the file is loaded by hand for each input.
    map.loadFile();

    // A negative result means unassigned. If controller 7 names parameter 3, parameter 3 must name
    // controller 7.
    for (int c = 0; c < vantle::MidiLearnMap::numControllers; ++c)
        if (const int p = map.parameterForController (c); p >= 0 && map.controllerForParameter (p) != c)
            mivex::fuzz::fail ("controller and parameter disagree");

    // The reverse direction finds parameters naming a controller that does not name them back.
    for (int p = 0; p < map.numParameterEntries(); ++p)
        if (const int c = map.controllerForParameter (p); c >= 0 && (c > 127 || map.parameterForController (c) != p))
            mivex::fuzz::fail ("parameter and controller disagree");

    session.checkNothingWrittenOutside();
    return 0;
}
