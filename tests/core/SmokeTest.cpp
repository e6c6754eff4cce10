/*
 * Builds a processor through the test harness and counts its parameters.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (Processor, ConstructsWithFortyOneParameters)
{
    mivex::test::ProcessorHarness harness;
    EXPECT_EQ (harness.processor->getParameters().size(), 41);
}
