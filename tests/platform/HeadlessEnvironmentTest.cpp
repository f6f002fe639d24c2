#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Every test binary must run without a window or a sound card.
TEST(HeadlessEnvironmentTest, TestsRunWithDummyDrivers) {
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(std::string(value), "dummy") << name;
    }
    EXPECT_NE(std::getenv("QUENDLE_HEADLESS"), nullptr);
}
