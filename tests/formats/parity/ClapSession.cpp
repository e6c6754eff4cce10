/*
 * Drives a CLAP build through the factory its library exports, turning the index and normalised
 * value of the shared interface into CLAP ids and plain values. The parameter list is read once at
 * creation and translates later calls. Parameter changes are not applied when set: they wait in a
 * list, join the next block's MIDI and reach the plug-in in process. Creation failures are held as
 * null pointers and reported by prepare, which must succeed before parameters, audio or state are
 * used.
 */
#include "DeliverableSession.h"

#include "formats/clap/ClapTestHost.h"

#include <dlfcn.h>

#include <cmath>

namespace mivex::test
{
namespace
{
    // Switches and choices travel as their index, everything else as its normalised value.
    double toPlain (const clap_param_info_t& info, float normalised)
    {
        // With a range of 0 to 7, a normalised 3/7 gives about 3. Rounding removes the float
        // error, so a stepped parameter gets exactly 3 and not a neighbouring fraction.
        const double plain = info.min_value + (info.max_value - info.min_value) * (double) normalised;
        return (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? std::round (plain) : plain;
    }

    float toNormalised (const clap_param_info_t& info, double plain)
    {
        const double span = info.max_value - info.min_value;
        // A parameter whose minimum equals its maximum has no span to divide by and reads as 0.
        return span > 0.0 ? (float) ((plain - info.min_value) / span) : 0.0f;
    }

    class ClapSession : public DeliverableSession
    {
    public:
        ClapSession (const clap_plugin_factory_t& factory, const char* id)
        {
            plugin = factory.create_plugin (&factory, host.get(), id);
            if (plugin == nullptr || ! plugin->init (plugin))
            {
                plugin = nullptr;
                return;
            }

            params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
            state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));

            // The position in this list is the index callers use, while the plug-in itself is
            // addressed by the id and cookie kept in each entry. Without the parameter extension
            // the list stays empty.
            for (uint32_t i = 0; params != nullptr && i < params->count (plugin); ++i)
            {
                clap_param_info_t info {};
                params->get_info (plugin, i, &info);
                infos.push_back (info);
            }
        }

        ~ClapSession() override
        {
            if (plugin == nullptr)
                return;

            // Undoes prepare in reverse: processing stops before deactivation, and both come
            // before destroy, as CLAP requires.
            if (active)
            {
                plugin->stop_processing (plugin);
                plugin->deactivate (plugin);
            }

            plugin->destroy (plugin);
        }

        bool prepare (double rate, int block) override
        {
            // The later methods use both extensions without checking them, so a plug-in lacking
            // either one is refused here.
            if (plugin == nullptr || params == nullptr || state == nullptr)
                return false;

            active = plugin->activate (plugin, rate, 1, (uint32_t) block) && plugin->start_processing (plugin);
            return active;
        }

        int parameterCount() override { return (int) infos.size(); }

        float getParameter (int i) override
        {
            double value = 0.0;
            params->get_value (plugin, infos[(size_t) i].id, &value);
            return toNormalised (infos[(size_t) i], value);
        }

        void setParameter (int i, float v) override
        {
            // Queued at time 0 of the next block. Until process has run, getParameter and
            // saveState still ask a plug-in that has not been sent the change.
            pending.paramValue (0, infos[(size_t) i].id, toPlain (infos[(size_t) i], v), infos[(size_t) i].cookie);
        }

        void process (const std::vector<MidiEvent>& midi, float* left, float* right, int n) override
        {
            // MIDI is added after the waiting parameter changes, which sit at time 0. CLAP expects
            // input events in time order, so callers pass the messages by ascending offset.
            for (auto& e : midi)
                pending.midi ((uint32_t) e.offset, e.bytes[0], e.bytes[1], e.bytes[2]);

            float* channels[] = { left, right };
            clap_audio_buffer_t output {};
            output.data32 = channels;
            output.channel_count = 2;

            ClapOutputEvents out;
            clap_process_t process {};
            process.steady_time = steadyTime;
            process.frames_count = (uint32_t) n;
            process.audio_outputs = &output;
            process.audio_outputs_count = 1;
            process.in_events = pending.input();
            process.out_events = out.output();

            plugin->process (plugin, &process);
            // Counts the samples rendered so far, so blocks of 256 start at 0, 256, 512 and so on.
            steadyTime += n;
            // Without this the same notes and parameter values would be sent again with the next
            // block.
            pending.clear();
        }

        std::vector<uint8_t> saveState() override
        {
            ClapMemoryOutStream stream;
            return state->save (plugin, stream.get()) ? stream.data : std::vector<uint8_t>();
        }

        bool loadState (const std::vector<uint8_t>& bytes) override
        {
            ClapMemoryInStream stream (bytes);
            return state->load (plugin, stream.get());
        }

    private:
        // Declared first so that it is ready when the constructor hands it to the factory, and
        // still exists when the destructor's plugin->destroy runs.
        ClapTestHost host;
        const clap_plugin_t* plugin = nullptr;
        const clap_plugin_params_t* params = nullptr;
        const clap_plugin_state_t* state = nullptr;
        std::vector<clap_param_info_t> infos;
        ClapEventList pending;   // parameter and MIDI events for the next process call
        int64_t steadyTime = 0;
        bool active = false;
    };

    class ClapDeliverable : public Deliverable
    {
    public:
        explicit ClapDeliverable (const std::string& path)
        {
            // The entry's init has to succeed before it may be asked for a factory. If any step
            // fails the factory stays null and createSession returns null.
            if (auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
                if (auto* e = static_cast<const clap_plugin_entry_t*> (dlsym (library, "clap_entry")); e != nullptr && e->init (path.c_str()))
                    factory = static_cast<const clap_plugin_factory_t*> (e->get_factory (CLAP_PLUGIN_FACTORY_ID));
        }

        std::string name() const override { return "CLAP"; }

        std::unique_ptr<DeliverableSession> createSession() override
        {
            // A session comes back even if the factory does not create this id; its prepare then
            // returns false.
            return factory != nullptr ? std::make_unique<ClapSession> (*factory, "com.Zentavo.MIVEX") : nullptr;
        }

    private:
        const clap_plugin_factory_t* factory = nullptr;
    };
}

std::unique_ptr<Deliverable> openClap (const std::string& path)
{
    return std::make_unique<ClapDeliverable> (path);
}

} // namespace mivex::test
