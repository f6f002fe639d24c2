/*
 * Checks that level XML is refused with a LevelDataError when it has a DOCTYPE, is too large or is
 * malformed, while an undeclared entity reference passes through as plain text.
 */
#include "zarn2D/LevelXml.h"

#include "support/FixtureFile.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/Z2dDocument.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using namespace zarn;
using ::testing::HasSubstr;

TEST(LevelXml, RefusesADoctypeInsteadOfExpandingItsEntities) {
    const std::string text = readFixtureFile("maps/entity-expansion.z2d");
    try {
        Z2dDocument::parse(text);
        FAIL() << "a document with a DOCTYPE was accepted";
    } catch (const LevelDataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("DOCTYPE"));
    }
}

TEST(LevelXml, LeavesUndeclaredEntityReferencesAsText) {
    const Z2dDocument document =
        Z2dDocument::parse(R"(<data><object ref="&lol9;" x="0" y="0" width="1" height="1"/></data>)");
    EXPECT_EQ(document.objects.at(0).ref, "&lol9;");
}

TEST(LevelXml, RefusesOversizedText) {
    // Spaces after the root element are legal XML, so size alone can be the reason for refusing
    // this 17 MiB text.
    const std::string huge(17 * 1024 * 1024, ' ');
    EXPECT_THROW(parseLevelXml("<data/>" + huge, "level map"), LevelDataError);
}

TEST(LevelXml, NamesTheProblemAndPlaceOfBrokenXml) {
    try {
        // The closing map tag meets a layer that is still open. The message must carry the
        // caller's "level map" label.
        parseLevelXml("<map><layer></map>", "level map");
        FAIL();
    } catch (const LevelDataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("level map is not well-formed XML"));
        EXPECT_THAT(error.what(), HasSubstr("at byte"));
    }
}
