#pragma once

#include "hosting/PluginSession.h"
#include "hosting/vst2/Vst2Module.h"

#include <cstdint>
#include <memory>

struct AEffect;

namespace mivex::hosting
{

/** One VST2 plug-in instance, the AEffect its entry point returns, driven through its dispatcher
    and its process and parameter calls. The host callback answers the interface version, the
    transport of the block being rendered (audioMasterGetTime), the sample rate and block size;
    it leaves the rest unanswered, as a plain host does. */
class Vst2Session : public PluginSession
{
public:
    /** entry returns the AEffect for the host callback it is given. */
    explicit Vst2Session (Vst2Module::EntryPoint entry);
    ~Vst2Session() override;

    bool isValid() const noexcept { return effect != nullptr; }

    int parameterCount() const override;
    std::string parameterName (int index) const override;
    float getParameter (int index) const override;
    void setParameter (int index, float normalisedValue) override;

    bool prepare (double sampleRate, int maxBlockSize, std::string& error) override;
    void process (const ProcessBlock& block) override;
    void release() override;

    /** effEditOpen on the host's window; idle() then calls effEditIdle, as a host's idle timer does. */
    bool openEditor (unsigned long parentWindow, std::string& error) override;
    void closeEditor() override;
    void idle() override;

    /** The bank chunk (effGetChunk with index 0), as a host saves a project. */
    std::vector<uint8_t> saveState() override;
    bool loadState (const std::vector<uint8_t>& state, std::string& error) override;

    //==============================================================================
    /** The parameter's value as the plug-in shows it (effGetParamDisplay). */
    std::string parameterText (int index) const;

    /** The parameter's value when the instance was opened: its default, as far as a host knows. */
    float parameterDefault (int index) const;

    /** The plug-in's answer to effCanDo: 1 yes, -1 no, 0 does not know. */
    intptr_t canDo (const char* capability) const;

    /** One dispatcher call. */
    intptr_t dispatch (int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) const;

private:
    friend struct Vst2HostCallback;
    std::string textOf (int32_t opcode, int32_t index = 0) const;
    void readPluginInfo();

    struct TimeInfo;

    AEffect* effect = nullptr;
    std::vector<float> defaults;
    std::unique_ptr<TimeInfo> time;          // what audioMasterGetTime hands out during process
    const Transport* blockTransport = nullptr; // the transport of the block being rendered, or null
    double sampleRate = 48000.0;
    int blockSize = 512;
    bool resumed = false;
    bool editorOpen = false;
};

} // namespace mivex::hosting
