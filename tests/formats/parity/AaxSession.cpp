/*
 * Drives an AAX build through the table of function pointers that its library's entry procedure
 * returns. Opening the deliverable loads the library and asks for that table, and each session
 * made from it holds one instance and passes it to the table's calls. A failed load or creation
 * leaves a null pointer, which shows up as a null session or a failed prepare, so the other calls
 * rely on prepare having returned true.
 */
#include "DeliverableSession.h"

#include "formats/aax/AAXStandIn.h"

#include <dlfcn.h>

namespace mivex::test
{
namespace
{
    class AaxSession : public DeliverableSession
    {
    public:
        explicit AaxSession (const AAXStandInPlugin& p) : plugin (p), instance (p.create()) {}
        ~AaxSession() override { if (instance != nullptr) plugin.destroy (instance); }

        bool prepare (double rate, int block) override
        {
            return instance != nullptr && plugin.prepare (instance, rate, block, 2) == 1;
        }

        int parameterCount() override              { return plugin.parameterCount (instance); }
        float getParameter (int i) override        { return plugin.getParameter (instance, i); }
        void setParameter (int i, float v) override { plugin.setParameter (instance, i, v); }

        void process (const std::vector<MidiEvent>& midi, float* left, float* right, int n) override
        {
            std::vector<AAXStandInMidiPacket> packets;
            // Each message becomes a packet of offset, length 3 and four data bytes, the last one
            // zero. A note-on at offset 10 becomes { 10, 3, { 0x90, 60, 100, 0 } }.
            for (auto& e : midi)
                packets.push_back ({ (uint32_t) e.offset, 3, { e.bytes[0], e.bytes[1], e.bytes[2], 0 } });

            float* outputs[] = { left, right };
            plugin.process (instance, outputs, n, packets.data(), (uint32_t) packets.size(), nullptr, 0, nullptr, 0);
        }

        std::vector<uint8_t> saveState() override
        {
            std::vector<uint8_t> state (plugin.getStateSize (instance));
            // Any result but 1 counts as a failure, and the buffer is emptied so that half-written
            // bytes are not taken for a state.
            if (plugin.getState (instance, state.data(), (uint32_t) state.size()) != 1)
                state.clear();
            return state;
        }

        bool loadState (const std::vector<uint8_t>& state) override
        {
            return plugin.setState (instance, state.data(), (uint32_t) state.size()) == 1;
        }

    private:
        const AAXStandInPlugin& plugin;
        AAXStandInInstance* instance;
    };

    class AaxDeliverable : public Deliverable
    {
    public:
        explicit AaxDeliverable (const std::string& path)
        {
            // The handle is not closed, so the table and its functions stay mapped for the
            // sessions that refer to them.
            if (auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
                if (auto entry = (AAXStandInEntryProc) dlsym (library, AAX_STAND_IN_ENTRY_NAME))
                    plugin = entry (AAX_STAND_IN_INTERFACE_VERSION);
        }

        std::string name() const override { return "AAX"; }

        std::unique_ptr<DeliverableSession> createSession() override
        {
            return plugin != nullptr ? std::make_unique<AaxSession> (*plugin) : nullptr;
        }

    private:
        const AAXStandInPlugin* plugin = nullptr;
    };
}

std::unique_ptr<Deliverable> openAax (const std::string& path)
{
    return std::make_unique<AaxDeliverable> (path);
}

} // namespace mivex::test
