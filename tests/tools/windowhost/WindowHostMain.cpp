/*
 * Runs the tests against an X server that lives until main returns; if it does not start, the exit
 * code is 1.
 */
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    mivex::test::VirtualDisplay display;
    if (! display.isValid())
    {
        std::fprintf (stderr, "could not start Xvfb\n");
        return 1;
    }

    return RUN_ALL_TESTS();
}
