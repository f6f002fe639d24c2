/*
 * Checks a static key-value store that takes booleans, numbers and strings under keys that ignore
 * case. Each test points the storage folder at a temporary one, opens the store with init, then
 * writes and reads through SaveFile. The open store is static, so it is dropped after each test to
 * bring back the state before init. Survival on disk is shown by writing and reading in two
 * separate processes.
 */
#include "media/SaveFile.h"

#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <limits>

using zarn::media::SaveFile;
using Value = SaveFile::Value;

namespace {

constexpr const char* STORE = "net.kelvorn.quendle2";

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override { platform::StorageFolder::setOverride(temp.path); }
    void TearDown() override {
        // Dropping the store comes first, while the override still points at the temporary folder.
        // The test of reads before init also depends on no store being left open.
        SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    // As a member it is destroyed after TearDown, so the folder outlives the store opened in it.
    TempFolder temp;
};

} // namespace

TEST_F(SaveFileTest, KeysAreOneEntryWhateverTheirCase) {
    SaveFile::init(STORE);
    ASSERT_TRUE(SaveFile::write("QuendleFinal.0.3.complete", true));
    ASSERT_TRUE(SaveFile::write("musicvol_user", 0.25));
    EXPECT_EQ(SaveFile::read("quendlefinal.0.3.complete"), Value(true));
    EXPECT_EQ(SaveFile::read("QUENDLEFINAL.0.3.COMPLETE"), Value(true));
    EXPECT_EQ(SaveFile::read("musicVol_user"), Value(0.25));

    SaveFile::write("COMPLETED_WORLD_1", true);
    // The second write replaces the first although both the spelling and the kind of value differ.
    SaveFile::write("completed_world_1", std::string("later"));
    EXPECT_EQ(SaveFile::read("Completed_World_1"), Value(std::string("later")));
    std::vector<std::string> keys;
    for (const auto& [key, value] : SaveFile::traceOut())
        keys.push_back(key);
    // Four writes leave three entries, because two share a key. The fourth entry, "exists", was
    // written by init. Keys come back in lower case and in sorted order.
    EXPECT_EQ(keys, (std::vector<std::string>{"completed_world_1", "exists", "musicvol_user",
                                              "quendlefinal.0.3.complete"}));
}

TEST_F(SaveFileTest, ValuesKeepTheirKindAndMissingKeysReadAsUnset) {
    SaveFile::init(STORE);
    SaveFile::write("flag", false);
    SaveFile::write("turnSpeed", std::string("fast"));
    SaveFile::write("volume", 0.0);
    EXPECT_EQ(SaveFile::read("flag"), Value(false)) << "false is a value, not a missing key";
    EXPECT_EQ(SaveFile::read("turnspeed"), Value(std::string("fast")));
    EXPECT_EQ(SaveFile::read("volume"), Value(0.0));
    EXPECT_EQ(SaveFile::read("never.written"), std::nullopt);
}

TEST_F(SaveFileTest, BeforeInitNothingIsReadOrStored) {
    EXPECT_EQ(SaveFile::read("exists"), std::nullopt);
    EXPECT_FALSE(SaveFile::write("early", true)) << "a write that was not saved is not reported as saved";
    SaveFile::init(STORE);
    // The refused write is not kept back to be stored once init has run.
    EXPECT_EQ(SaveFile::read("early"), std::nullopt);
}

TEST_F(SaveFileTest, InitTellsANewStoreFromOneOpenedBefore) {
    // The result says whether the marker was already there. The first call finds none and writes
    // it, so the second returns true.
    EXPECT_FALSE(SaveFile::init(STORE));
    EXPECT_EQ(SaveFile::read("exists"), Value(true));
    EXPECT_TRUE(SaveFile::init(STORE)) << "the next start finds the marker";
}

TEST_F(SaveFileTest, ClearEmptiesEverythingAndTheStoreGoesOn) {
    SaveFile::init(STORE);
    SaveFile::write("QuendleFinal.0.0.started", true);
    SaveFile::write("soundFxVol_user", 0.75);
    ASSERT_TRUE(SaveFile::clear());
    EXPECT_EQ(SaveFile::read("quendlefinal.0.0.started"), std::nullopt);
    EXPECT_EQ(SaveFile::read("soundfxvol_user"), std::nullopt);
    EXPECT_EQ(SaveFile::read("exists"), std::nullopt) << "the marker goes too";
    EXPECT_TRUE(SaveFile::traceOut().empty());

    SaveFile::write("after", 1.0);
    EXPECT_EQ(SaveFile::read("AFTER"), Value(1.0));
    // The entry "after" is still stored at this point, so the answer depends on the marker alone
    // and not on whether the store holds anything.
    EXPECT_FALSE(SaveFile::init(STORE)) << "an emptied store opens as a new one";
}

TEST_F(SaveFileTest, AWriteThatCannotBeStoredIsReportedAsLost) {
    SaveFile::init(STORE);
    EXPECT_FALSE(SaveFile::write("speed", std::numeric_limits<double>::infinity()));
    // A refused value must not linger in memory either, or the game would read something that is
    // gone at the next start.
    EXPECT_EQ(SaveFile::read("speed"), std::nullopt);
}

TEST_F(SaveFileTest, SavesSurviveARestartOfTheProcess) {
    // Memory is not shared between the two children, so the second can get the values only from
    // disk. Outcomes travel back as exit codes, since a failed expectation inside a child would
    // not reach this process.
    const int wrote = inChildProcess([] {
        if (SaveFile::init(STORE)) return 10; // the store must be new here
        const bool ok = SaveFile::write("QuendleFinal.2.7.complete", true) &&
                        SaveFile::write("musicVol_user", 0.75) &&
                        SaveFile::write("turnSpeed", std::string("instant"));
        return ok ? 0 : 11;
    });
    ASSERT_EQ(wrote, 0);

    const int read = inChildProcess([] {
        if (!SaveFile::init(STORE)) return 20;
        // A missing key also compares unequal to a value, so these codes cover both a lost entry
        // and a wrong one.
        if (SaveFile::read("quendlefinal.2.7.complete") != Value(true)) return 21;
        if (SaveFile::read("MUSICVOL_USER") != Value(0.75)) return 22;
        if (SaveFile::read("turnspeed") != Value(std::string("instant"))) return 23;
        return 0;
    });
    EXPECT_EQ(read, 0) << "20: no marker, 21-23: a value did not come back";
}
