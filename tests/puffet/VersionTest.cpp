/*
 * Pins the exact version text, so a change of version number has to change this test too.
 */
#include "puffet/Version.h"

#include <gtest/gtest.h>

TEST(Version, TheDebugOutputShowsMajorMinorAndBuild) {
    EXPECT_EQ("Version: " + puffet::Version::text(), "Version: 0.2.383");
}
