#pragma once
// A GoogleTest fixture run once per test zone, with the clock set free again after each test.

#include "LocalZone.h"
#include "Model/ZRClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavlo::test {

class ZonedTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override { m_zone = std::make_unique<LocalZone>(GetParam()); }
    void TearDown() override
    {
        ZRClock::reset();
        m_zone.reset();
    }

private:
    std::unique_ptr<LocalZone> m_zone;
};

} // namespace kavlo::test

// Instantiates a ZonedTest suite for every test zone, the zone in each test's name.
#define KAVLO_INSTANTIATE_IN_TEST_ZONES(Suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Zones, Suite, ::testing::ValuesIn(kavlo::test::kTestZones),            \
                             [](const auto &info) { return kavlo::test::zoneTestName(info.param); })
