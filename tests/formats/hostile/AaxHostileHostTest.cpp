// The AAX stand-in through its call table only, as a hostile host would drive it.

#include "hosting/aax/AaxModule.h"
#include "hosting/TemporaryHome.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Members are destroyed in reverse order, so the module goes before the temporary home, which
// already exists when the module is opened.
struct Loaded
{
    std::unique_ptr<mivex::hosting::TemporaryHome> home = std::make_unique<mivex::hosting::TemporaryHome>();
    std::unique_ptr<mivex::hosting::AaxModule> module;
};

const AAXStandInPlugin* plugin()
{
    // The lambda runs once, so the tests share one module. A failed open is not retried: its error
    // is reported once, and later callers just get null.
    static Loaded loaded = []
    {
        Loaded l;
        std::string error;
        l.module = mivex::hosting::AaxModule::open (MIVEX_AAXDLL_PATH, error);
        if (l.module == nullptr)
            ADD_FAILURE() << error;
        return l;
    }();
    return loaded.module != nullptr ? loaded.module->callTable (AAX_STAND_IN_INTERFACE_VERSION) : nullptr;
}

// Pairs create with destroy, so a test that an ASSERT ends early still gives its instance back.
struct Instance
{
    explicit Instance (const AAXStandInPlugin& p) : table (p), instance (p.create()) {}
    ~Instance() { if (instance != nullptr) table.destroy (instance); }
    const AAXStandInPlugin& table;
    AAXStandInInstance* instance;
};

TEST (AaxHostileHost, StatesThePluginRefusesAreReportedAsRefused)
{
    const auto* p = plugin();
    ASSERT_NE (p, nullptr);
    Instance i (*p);
    ASSERT_NE (i.instance, nullptr);

    for (const auto& input : mivex::test::hostileXmlInputs())
    {
        const auto container = mivex::test::asStateContainer (input.bytes);
        EXPECT_EQ (p->setState (i.instance, container.getData(), (uint32_t) container.getSize()), 0) << input.name;
    }

    const auto size = p->getStateSize (i.instance);
    std::vector<uint8_t> state (size);
    ASSERT_EQ (p->getState (i.instance, state.data(), size), 1);
    // The buffer is whole and only the size passed is halved. The full load after it shows that
    // the cut caused the refusal.
    EXPECT_EQ (p->setState (i.instance, state.data(), size / 2), 0) << "cut off";
    EXPECT_EQ (p->setState (i.instance, state.data(), size), 1);
}

TEST (AaxHostileHost, ValuesThatAreNoNumberAndUnsupportedRatesAreRefused)
{
    const auto* p = plugin();
    ASSERT_NE (p, nullptr);
    Instance i (*p);

    // NaN compares false with every bound, so a check that only looks for too low or too high
    // would let it through.
    for (const double rate : { 0.5, 1.0, 1.0e9, std::nan ("") })
        EXPECT_EQ (p->prepare (i.instance, rate, 256, 2), 0) << rate;
    ASSERT_EQ (p->prepare (i.instance, 48000.0, 256, 2), 1);

    for (int index = 0; index < p->parameterCount (i.instance); ++index)
    {
        const float before = p->getParameter (i.instance, index);
        p->setParameter (i.instance, index, std::numeric_limits<float>::quiet_NaN());
        // A stored NaN would fail here, since NaN is not equal even to itself.
        EXPECT_EQ (p->getParameter (i.instance, index), before) << index;
    }

    std::vector<float> left (256), right (256);
    float* outputs[] = { left.data(), right.data() };
    // Eight blocks are 2048 samples, about 43 ms at 48000 Hz, so a bad value that surfaces after
    // the first block is caught too.
    for (int b = 0; b < 8; ++b)
    {
        p->process (i.instance, outputs, 256, nullptr, 0, nullptr, 0, nullptr, 0);
        for (int s = 0; s < 256; ++s)
            ASSERT_TRUE (std::isfinite (left[(size_t) s]) && std::isfinite (right[(size_t) s]));
    }
}

} // namespace
