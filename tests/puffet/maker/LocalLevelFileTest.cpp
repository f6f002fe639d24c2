/*
 * Pins down how levels are kept as files in the storage folder: which names are taken, how a file
 * name leads back to a level name, what the listing shows, and what happens with links and with
 * writes that fail. The fixture puts the storage folder one step below a temporary folder, so a
 * file that lands beside the storage folder is noticed as well. Results are checked on disk too,
 * and not just by the value that a save returns.
 */
#include "puffet/maker/LocalLevelFile.h"

#include "../../platform/TempFolder.h"
#include "platform/StorageFolder.h"
#include "platform/WholeFile.h"
#include "support/FileSizeLimit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using puffet::maker::LocalLevelFile;

class LocalLevelFileTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(storage);
        platform::StorageFolder::setOverride(storage);
    }
    // The override is set through a static call and outlives the fixture, so it is taken back
    // here; otherwise it would still name this test's folder when the next test starts.
    void TearDown() override { platform::StorageFolder::setOverride({}); }
    // Every file under the temporary folder, the storage folder's and those beside it.
    std::vector<std::string> allFiles() const {
        std::vector<std::string> names;
        // Names are given relative to the temporary folder, as in "storage/mine.tmx", and sorted,
        // because the order of a directory iteration is unspecified.
        for (const auto& entry : fs::recursive_directory_iterator(temp.path))
            if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), temp.path).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder temp;
    // Must stay below temp: members are initialised in the order of their declaration, and this
    // one reads temp.path.
    fs::path storage = temp.path / "storage";
};

TEST_F(LocalLevelFileTest, RefusedNamesWriteNothingAnywhere) {
    // Covers the empty name, path separators, double dots, control characters, device names in
    // either case with or without an extension, 65 characters, and a byte that is never valid in
    // UTF-8. The last entry passes its length of 5, since otherwise the string would end at the
    // embedded zero byte.
    const std::string refused[] = {"",          "a/b",
                                   "..",        "../up",
                                   "a\\b",      "x..y",
                                   "tab\there", "bell\a",
                                   "del\x7f",   "CON",
                                   "con.level", "Com1",
                                   "lpt9",      "aux",
                                   "nul.tmx",   std::string(65, 'a'),
                                   "bad\xff",   std::string("nul\0x", 5)};
    for (const std::string& name : refused) {
        EXPECT_FALSE(LocalLevelFile::isAcceptedName(name)) << name;
        EXPECT_FALSE(LocalLevelFile::save(name, "<map/>")) << name;
    }
    // Looks at the whole temporary tree, so that "../up" would also be caught if it had been
    // written beside the storage folder.
    EXPECT_TRUE(allFiles().empty());
    // These are near misses of the refused names: exactly 64 characters, a two-byte UTF-8 letter,
    // a single dot, "COM" without its digit, and a word that merely begins with "con".
    for (const std::string& name :
         {std::string("Level 1"), std::string(64, 'a'), std::string("\xc3\xa9t\xc3\xa9"), std::string("a.b"),
          std::string("COM"), std::string("console")})
        EXPECT_TRUE(LocalLevelFile::isAcceptedName(name)) << name;
}

TEST_F(LocalLevelFileTest, ANameWithADotKeepsAllOfItAndOnlyTmxFilesAreListed) {
    ASSERT_TRUE(LocalLevelFile::save("a.b", "<map/>"));
    // The extension is matched with its case, so this file stays out of the listing just as the
    // text file does.
    std::ofstream(storage / "Upper.TMX") << "x";
    std::ofstream(storage / "notes.txt") << "x";
    EXPECT_EQ(LocalLevelFile::list(), std::vector<std::string>{"a.b.tmx"});
    EXPECT_EQ(LocalLevelFile::levelNameOf("a.b.tmx"), "a.b");
    EXPECT_EQ(LocalLevelFile::read("a.b.tmx"), "<map/>");
}

TEST_F(LocalLevelFileTest, SavingAgainReplacesTheWholeFile) {
    ASSERT_TRUE(LocalLevelFile::save("mine", std::string(500, 'x')));
    // The second text is much shorter than the first: writing over the old file without cutting it
    // would leave 495 of the old characters behind "short".
    ASSERT_TRUE(LocalLevelFile::save("mine", "short"));
    EXPECT_EQ(platform::WholeFile::read(storage / "mine.tmx"), "short");
    EXPECT_EQ(allFiles(), std::vector<std::string>{"storage/mine.tmx"}) << "no temporary file is left";
}

TEST_F(LocalLevelFileTest, LinksAreNeitherFollowedNorListed) {
    std::ofstream(temp.path / "outside.txt") << "keep";
    fs::create_symlink(temp.path / "outside.txt", storage / "linked.tmx");
    EXPECT_FALSE(LocalLevelFile::save("linked", "<map/>"));
    EXPECT_TRUE(LocalLevelFile::list().empty());
    EXPECT_FALSE(LocalLevelFile::read("linked.tmx"));
    // A link where a temporary file might go is never written through.
    fs::create_symlink(temp.path / "outside.txt", storage / "other.tmx.tmp");
    EXPECT_TRUE(LocalLevelFile::save("other", "<map/>"));
    // Checked last, so it covers both saves: the refused one, whose target is a link, and the
    // successful one, which found a link at the name of a temporary file.
    EXPECT_EQ(platform::WholeFile::read(temp.path / "outside.txt"), "keep");
}

TEST_F(LocalLevelFileTest, ASaveThatCannotWriteFailsAndKeepsTheOldFile) {
    ASSERT_TRUE(LocalLevelFile::save("kept", "old"));
    {
        // No file may grow: the temporary file's write fails, for a root user too.
        const FileSizeLimit nothingWritten(0);
        EXPECT_FALSE(LocalLevelFile::save("kept", "new"));
    }
    // Read after the block has ended and the limit object is gone. The old text is still there, so
    // a failed save must not have touched the target before the new content was complete.
    EXPECT_EQ(platform::WholeFile::read(storage / "kept.tmx"), "old");
}

} // namespace
