#pragma once

#include "formats/aax/AAXStandIn.h"
#include "hosting/PluginSession.h"

namespace mivex::hosting
{

/** One instance made through the AAX stand-in's call table, destroyed with the session. The
    stand-in has no transport: blocks are rendered without one. */
class AaxSession : public PluginSession
{
public:
    explicit AaxSession (const AAXStandInPlugin& plugin);
    ~AaxSession() override;

    AaxSession (const AaxSession&) = delete;
    AaxSession& operator= (const AaxSession&) = delete;

    bool isValid() const noexcept { return instance != nullptr; }

    int parameterCount() const override;
    std::string parameterName (int index) const override;
    float getParameter (int index) const override;
    void setParameter (int index, float normalisedValue) override;

    /** Prepares the stem with as many channels as the first process hands over: stereo. */
    bool prepare (double sampleRate, int maxBlockSize, std::string& error) override;

    /** Prepares one of the description's stems by its channel count. */
    bool prepare (double sampleRate, int maxBlockSize, uint32_t outputChannels, std::string& error);

    void process (const ProcessBlock& block) override;
    void release() override {}

    std::vector<uint8_t> saveState() override;
    bool loadState (const std::vector<uint8_t>& state, std::string& error) override;

    //==============================================================================
    /** The parameter's stable ID (the name without spaces). */
    std::string parameterId (int index) const;

    const AAXStandInPlugin& callTable() const noexcept { return plugin; }
    AAXStandInInstance* get() const noexcept { return instance; }

private:
    const AAXStandInPlugin& plugin;
    AAXStandInInstance* const instance;
};

} // namespace mivex::hosting
