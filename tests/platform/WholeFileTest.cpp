/*
 * Checks that reading a whole file returns its exact bytes and that a failure is told by its kind.
 * Both forms of read are tried: one fills a string and returns a status, the other returns an
 * optional that is empty on either failure.
 */
#include "platform/WholeFile.h"

#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using platform::WholeFile;

namespace {

// Binary mode keeps line endings unchanged. The stream is a temporary, so the file is closed
// before the function returns.
void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace

TEST(WholeFile, ReadsEveryByteAsWritten) {
    TempFolder folder;
    std::string large(40000, 'x'); // more than one read buffer
    large[16383] = '\0';
    large[16384] = '\r';
    large[16385] = '\n';
    // The explicit length of 7 keeps the text after the zero byte.
    for (const std::string& contents : {std::string(), std::string("a\r\nb\0c\n", 7), large}) {
        writeFile(folder.path / "file", contents);
        // Old contents must be replaced, even by an empty file.
        std::string read = "left over";
        EXPECT_EQ(WholeFile::read(folder.path / "file", read), WholeFile::Status::Read);
        EXPECT_EQ(read, contents);
        EXPECT_EQ(WholeFile::read(folder.path / "file"), contents);
    }
}

TEST(WholeFile, TellsAMissingFileFromAnUnreadableOne) {
    TempFolder folder;
    const struct {
        std::filesystem::path path;
        WholeFile::Status status;
    } cases[] = {{folder.path / "absent", WholeFile::Status::Missing},
                 {folder.path / "absent" / "below", WholeFile::Status::Missing},
                 {folder.path, WholeFile::Status::Unreadable}}; // a folder opens but does not read
    for (const auto& c : cases) {
        std::string contents;
        EXPECT_EQ(WholeFile::read(c.path, contents), c.status) << c.path;
        EXPECT_EQ(WholeFile::read(c.path), std::nullopt) << c.path;
    }
}
