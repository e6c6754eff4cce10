#pragma once

namespace vantle
{

/** A key of the settings files with the value it reads as while the file does not hold it. */
struct SettingsFlag { const char* name; bool defaultValue; };
struct SettingsNumber { const char* name; double defaultValue; };
struct SettingsInteger { const char* name; int defaultValue; };
struct SettingsText { const char* name; const char* defaultValue; };

/** Every key of the two settings files, each with its default: named here and nowhere else. */
namespace settingsKeys
{
    // The shared file, which every plug-in of the maker reads.
    inline constexpr SettingsFlag leftHandedMouse { "ZV-LHMouse", false };
    inline constexpr SettingsFlag accelerateGui { "ZV-AccelerateGUI", false };
    inline constexpr SettingsFlag news { "ZV-pn1", true };

    /** The news service's base address; the product's identifier and ".zvn" follow it. The
        default is a placeholder of the maker's (see the README): a name under .example, which the
        service never requests. */
    inline constexpr SettingsText newsAddress { "ZV-NewsAddress", "https://news.zentavo.example/" };

    // The product's own file.
    inline constexpr SettingsNumber windowSize { "WindowSize", 1.0 };
    inline constexpr SettingsInteger midiChannel { "MIDIchannel", -1 };
    inline constexpr SettingsNumber brightness { "Brightness", 0.0 };
    inline constexpr SettingsNumber contrast { "Contrast", 0.0 };
    inline constexpr SettingsFlag midiToRate { "MIDItoRate", true };
    inline constexpr SettingsFlag midiToStart { "MIDItoStart", true };
    inline constexpr SettingsFlag midiToPulsePitch { "MIDItoPulsePitch", false };
    inline constexpr SettingsFlag midiToNoiseClock { "MIDItoNoiseClock", false };
    inline constexpr SettingsFlag pulseFadeout { "PulseFadeout", true };
    inline constexpr SettingsText customSamplesPath { "CustomSamplesPath", "" };
}

} // namespace vantle
