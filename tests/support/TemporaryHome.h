#pragma once

#include "hosting/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace mivex::test
{

using hosting::TemporaryHome;

/** A fresh HOME for a whole test program, set before any deliverable is loaded. Register it once
    per program: ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment()). */
class TemporaryHomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<TemporaryHome>(); ASSERT_TRUE (home->isValid()); }
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<TemporaryHome> home;
};

} // namespace mivex::test
