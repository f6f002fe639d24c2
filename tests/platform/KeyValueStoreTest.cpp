/*
 * Checks a store of typed values kept in one file under a header with the body's size and hash:
 * what survives reopening, what is refused, and what happens to files it can't read. Each test
 * works in its own temporary folder, and open() builds another store on the same file. The first
 * store to open the file holds it for writing until destroyed, so tests end a scope before
 * reopening for writing. A store opened meanwhile is read-only and loads the file, which lets a
 * test see what has really reached the disk.
 */
#include "platform/KeyValueStore.h"

#include "TempFolder.h"
#include "support/FileSizeLimit.h"
#include "support/TextFile.h"

#include <cinttypes>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using platform::KeyValueStore;
using Value = KeyValueStore::Value;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends, before any
// store opens it. Binary mode keeps zero bytes and CR LF pairs exactly as given.
void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// The file format, restated here so a change to it is a deliberate one.
std::string storeFileWith(const std::string& body) {
    // This is 64-bit FNV-1a: each byte is XORed in first, then the hash is multiplied, wrapping at
    // 64 bits. The unsigned char matters, since a signed one would extend bytes above 0x7F over
    // the whole hash.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : body)
        hash = (hash ^ byte) * 0x100000001B3ull;
    // The longest header is 16 characters of name and version, 20 digits, a space, 16 hex digits
    // and a line feed. That is 54 and the terminator, so 80 is enough. The size counts the body
    // alone: {"a":tru} gives 9.
    char header[80];
    std::snprintf(header, sizeof header, "QUENDLE-STORE 1 %zu %016" PRIx64 "\n", body.size(), hash);
    return header + body;
}

// Finds only copies put aside as damaged; those kept for a newer version have another suffix.
// Directory order is unspecified, so the paths are sorted to let tests index them.
std::vector<std::filesystem::path> asideCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Each call is a new store that loads the file again, and it can write only if no other store
    // on that file is alive.
    KeyValueStore open() { return KeyValueStore("net.kelvorn.quendle2", temp.path); }
};

} // namespace

TEST_F(KeyValueStoreTest, ValuesReadBackWithTheirKindAfterReopening) {
    // The numbers include ones that a short decimal form would lose, such as 0.1 and the smallest
    // denormal. The awkward string mixes quotes, escapes, a control character and multi-byte
    // UTF-8.
    const std::vector<std::pair<std::string, Value>> entries = {
        {"exists", true},
        {"didRateGame", false},
        {"musicVol_user", 0.1},
        {"huge", 1e300},
        {"whole", 3.0},
        {"negative", -2.5},
        {"tiny", std::numeric_limits<double>::denorm_min()},
        {"displayMode", std::string("fullscreen")},
        {"empty", std::string()},
        {"awkward", std::string("line\nbreak \"quoted\" back\\slash \xc3\xa9\xe2\x98\x83 \x01")},
        {"", std::string("empty key")},
    };
    {
        // The scope ends this store, so the next one has only the file to read from.
        KeyValueStore store = open();
        for (const auto& [key, value] : entries)
            ASSERT_TRUE(store.set(key, value)) << key;
    }
    KeyValueStore reopened = open();
    for (const auto& [key, value] : entries) {
        const std::optional<Value> read = reopened.get(key);
        ASSERT_TRUE(read.has_value()) << key;
        // The kind is compared by itself because a whole number such as 3.0 must come back as a
        // double, and a failure here tells a changed kind from a changed value.
        EXPECT_EQ(read->index(), value.index()) << key;
        EXPECT_EQ(*read, value) << key;
    }
    EXPECT_EQ(reopened.keys().size(), entries.size());
}

TEST_F(KeyValueStoreTest, MissingKeysAreAbsentAndKeysAreCaseSensitive) {
    KeyValueStore store = open();
    EXPECT_FALSE(store.get("never").has_value());
    ASSERT_TRUE(store.set("Started", true));
    EXPECT_FALSE(store.get("started").has_value());
    EXPECT_EQ(store.get("Started"), Value(true));
}

TEST_F(KeyValueStoreTest, OverwriteRemoveAndClearAreSaved) {
    {
        KeyValueStore store = open();
        ASSERT_TRUE(store.set("b", 1.0));
        ASSERT_TRUE(store.set("a", std::string("text")));
        ASSERT_TRUE(store.set("c", true));
        // Overwriting may change a key's kind, here from number to text. Removing a key that isn't
        // there counts as success, and keys() lists by name, not by order of insertion.
        ASSERT_TRUE(store.set("b", std::string("now text")));
        ASSERT_TRUE(store.remove("c"));
        ASSERT_TRUE(store.remove("not there"));
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "b"}));
    }
    {
        KeyValueStore store = open();
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(store.get("b"), Value(std::string("now text")));
        // Clearing must reach the file too: the last store opened below may see only the key set
        // after it.
        ASSERT_TRUE(store.clear());
        EXPECT_TRUE(store.keys().empty());
        ASSERT_TRUE(store.set("after", 2.0));
    }
    KeyValueStore store = open();
    EXPECT_EQ(store.keys(), std::vector<std::string>{"after"});
}

TEST_F(KeyValueStoreTest, OpensInTheStorageFolderByDefault) {
    // Nothing creates this folder beforehand, so the successful set() shows that the store makes
    // it.
    const std::filesystem::path folder = temp.path / "prefs";
    platform::StorageFolder::setOverride(folder);
    {
        KeyValueStore store("net.kelvorn.quendle2");
        EXPECT_EQ(store.filePath.parent_path(), folder);
        EXPECT_TRUE(store.set("exists", true));
    }
    EXPECT_EQ(KeyValueStore("net.kelvorn.quendle2").get("exists"), Value(true));
    // The override is shared by the whole process, so it's taken back before another test runs.
    platform::StorageFolder::setOverride({});
}

TEST_F(KeyValueStoreTest, NamesThatAreNotPlainFileNamesAreRejected) {
    // The constructor throws before there is a store to use. Dots inside a name are fine, as in
    // the fixture's own name, but not at its start.
    for (const std::string name : {"", "../escape", "a/b", ".hidden", "spa ce", "back\\slash"})
        EXPECT_THROW(KeyValueStore(name, temp.path), std::invalid_argument) << name;
}

TEST_F(KeyValueStoreTest, UnstorableValuesAreRefusedAndLeaveTheStoreWritable) {
    KeyValueStore store = open();
    ASSERT_TRUE(store.set("kept", 1.0));
    // JSON has no form for NaN or infinity, and the two strings that follow aren't valid UTF-8,
    // one as a value and one as a key. A refused entry isn't held in memory either, or it would
    // make every later save fail.
    EXPECT_FALSE(store.set("nan", std::nan("")));
    EXPECT_FALSE(store.set("inf", std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(store.set("bad", std::string("\xff\xfe")));
    EXPECT_FALSE(store.set("\xc3", true));
    EXPECT_EQ(store.keys(), std::vector<std::string>{"kept"});
    EXPECT_TRUE(store.set("later", true));
    EXPECT_EQ(open().keys(), (std::vector<std::string>{"kept", "later"}));
}

TEST_F(KeyValueStoreTest, AWriteThatCannotBeSavedIsReportedAndTheOldFileStays) {
    KeyValueStore store = open();
    ASSERT_TRUE(store.set("level", 1.0));
    // A file-size limit below the store's size makes the temporary file's write fail before the rename.
    {
        // The limit applies only within this scope, so the set() of another key further down can
        // save again.
        const FileSizeLimit tight(8);
        EXPECT_FALSE(store.set("level", 2.0));
    }
    EXPECT_EQ(store.get("level"), Value(2.0)); // the run goes on with it
    EXPECT_EQ(open().get("level"), Value(1.0));
    // A save writes the whole store, so setting an unrelated key also carries the unsaved level 2
    // to disk.
    EXPECT_TRUE(store.set("other", true));
    EXPECT_EQ(open().get("level"), Value(2.0));
}

// Setting what the file holds already leaves the file alone; a value that did not reach the disk is
// written when set again.
TEST_F(KeyValueStoreTest, SettingTheHeldValueAgainWritesOnlyWhatTheFileLacks) {
    KeyValueStore store = open();
    ASSERT_TRUE(store.set("level", 1.0));
    // The file's time is put back a day so that a rewrite shows. Two writes close together could
    // otherwise carry the same timestamp.
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(store.filePath, long_ago);
    EXPECT_TRUE(store.set("level", 1.0));
    EXPECT_EQ(std::filesystem::last_write_time(store.filePath), long_ago);
    {
        const FileSizeLimit tight(8);
        EXPECT_FALSE(store.set("level", 2.0));
    }
    // Memory holds 2 already but the file still has 1, so the comparison that skips a write must
    // be with what was saved, not with what is held.
    EXPECT_TRUE(store.set("level", 2.0));
    EXPECT_EQ(open().get("level"), Value(2.0));
    EXPECT_NE(std::filesystem::last_write_time(store.filePath), long_ago);
}

// A change written soon is read at once; the next change, or the store's end, finds it on disk.
TEST_F(KeyValueStoreTest, AChangeWrittenSoonHoldsAtOnceAndIsOnDiskBeforeTheNextChange) {
    {
        KeyValueStore store = open();
        ASSERT_TRUE(store.setSoon("level", 1.0));
        EXPECT_EQ(store.get("level"), Value(1.0));
        // This set() first waits for the pending write of level, so the reader opened next finds
        // both values in the file.
        ASSERT_TRUE(store.set("world", 2.0));
        const KeyValueStore reader = open();
        EXPECT_EQ(reader.get("level"), Value(1.0));
        EXPECT_EQ(reader.get("world"), Value(2.0));
        // No further change follows this one, so only the store's destructor can make sure that it
        // lands.
        EXPECT_TRUE(store.setSoon("world", 3.0));
        EXPECT_FALSE(store.setSoon("bad", std::nan(""))) << "refused as set() refuses it";
    }
    EXPECT_EQ(open().get("world"), Value(3.0)) << "the store's end waits for the write";

    KeyValueStore store = open();
    {
        const FileSizeLimit tight(8);
        // True means only that the change was accepted, as the write happens later on the worker.
        // The remove() must stay inside this scope: it waits for the write, so the write surely
        // runs under the limit.
        EXPECT_TRUE(store.setSoon("level", 2.0)); // its worker's write fails
        EXPECT_FALSE(store.remove("none")) << "waits for that write, and fails as it did";
    }
    EXPECT_EQ(open().get("level"), Value(1.0)) << "the old file stays";
    EXPECT_TRUE(store.set("level", 2.0)) << "not on disk, so written again";
    EXPECT_EQ(open().get("level"), Value(2.0));
}

// Changes written soon one after another, each before the last is on disk, land in the order made.
TEST_F(KeyValueStoreTest, ChangesWrittenSoonInARowLandInOrder) {
    {
        KeyValueStore store = open();
        // Odd numbers go to one key and even ones to the other, so the last values are 19 and 20.
        // A write landing late or out of order would leave a smaller number.
        for (int i = 1; i <= 20; ++i)
            ASSERT_TRUE(store.setSoon(i % 2 ? "odd" : "even", double(i)));
    }
    const KeyValueStore reader = open();
    EXPECT_EQ(reader.get("odd"), Value(19.0));
    EXPECT_EQ(reader.get("even"), Value(20.0));
}

TEST_F(KeyValueStoreTest, AWriteIntoAVanishedFolderIsReported) {
    KeyValueStore store = open();
    // The folder goes while the store is open. Later saves must report failure rather than pass as
    // done.
    std::filesystem::remove_all(temp.path);
    EXPECT_FALSE(store.set("exists", true));
    EXPECT_FALSE(store.clear());
}

TEST_F(KeyValueStoreTest, DamagedFilesReadAsEmptyAndAreKeptAside) {
    std::string valid;
    {
        KeyValueStore store = open();
        ASSERT_TRUE(store.set("quendlefinal.0.0.complete", true));
        ASSERT_TRUE(store.set("musicVol_user", 0.5));
        valid = readTextFile(store.filePath);
    }
    const size_t headerEnd = valid.find('\n');
    std::string flipped = valid;
    // The fifth byte of the body changes by one bit. The length still matches the header, so only
    // the hash can show the damage.
    flipped[headerEnd + 5] ^= 0x20;
    // The cases fail at different checks. In "version 0", the search from index 14 finds the space
    // after the version digit, so size, hash and body stay right. The garbage needs its explicit
    // length because its first byte is zero. The last two have a correct header and hash, and fail
    // only when the body is parsed.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"one byte", valid.substr(0, 1)},
        {"header cut", valid.substr(0, headerEnd)},
        {"header only", valid.substr(0, headerEnd + 1)},
        {"body cut", valid.substr(0, headerEnd + 10)},
        {"last byte missing", valid.substr(0, valid.size() - 1)},
        {"byte changed", flipped},
        {"extra byte", valid + " "},
        {"garbage", std::string("\x00\x13\x7f binary junk", 16)},
        {"json without header", R"({"a":true})"},
        {"version 0", "QUENDLE-STORE 0" + valid.substr(valid.find(' ', 14))},
        {"not an object", storeFileWith(R"([true,1,"x"])")},
        {"broken json", storeFileWith(R"({"a":tru})")},
    };
    for (const auto& [label, contents] : cases) {
        SCOPED_TRACE(label);
        // Each case has its own folder, so exactly one copy must be found there.
        TempFolder folder;
        const std::filesystem::path file = folder.path / "net.kelvorn.quendle2.store";
        writeFile(file, contents);

        KeyValueStore store("net.kelvorn.quendle2", folder.path);
        EXPECT_TRUE(store.keys().empty());
        const std::vector<std::filesystem::path> aside = asideCopies(folder.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readTextFile(aside[0]), contents);
        // The damaged file is moved, not copied, which frees its name for the next save.
        EXPECT_FALSE(std::filesystem::exists(file));

        ASSERT_TRUE(store.set("fresh", true));
        EXPECT_EQ(KeyValueStore("net.kelvorn.quendle2", folder.path).keys(),
                  std::vector<std::string>{"fresh"});
    }
}

TEST_F(KeyValueStoreTest, AWellFormedFileFromElsewhereIsRead) {
    // A whole number written without a decimal point still reads as a double, so 7 becomes 7.0.
    writeFile(temp.path / "net.kelvorn.quendle2.store", storeFileWith(R"({"n":7,"t":"x","b":false})"));
    KeyValueStore store = open();
    EXPECT_EQ(store.get("n"), Value(7.0));
    EXPECT_EQ(store.get("t"), Value(std::string("x")));
    EXPECT_EQ(store.get("b"), Value(false));
    EXPECT_TRUE(asideCopies(temp.path).empty());
}

TEST_F(KeyValueStoreTest, EachDamagedFileKeepsItsOwnCopy) {
    const std::filesystem::path file = temp.path / "net.kelvorn.quendle2.store";
    writeFile(file, "first");
    // The temporary store is destroyed at once and lets go of the file. Opening alone is enough to
    // put the damaged file aside, and the second copy must not overwrite the first.
    open();
    writeFile(file, "second");
    open();
    const std::vector<std::filesystem::path> aside = asideCopies(temp.path);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(readTextFile(aside[0]), "first");
    EXPECT_EQ(readTextFile(aside[1]), "second");
}

TEST_F(KeyValueStoreTest, AnEntryOfUnknownKindIsDroppedAndTheRestKept) {
    writeFile(temp.path / "net.kelvorn.quendle2.store",
              storeFileWith(R"({"a":true,"b":{"c":1},"n":null,"l":[1],"t":"x"})"));
    // An object, a null and a list are none of the three kinds held. They cost only their own
    // entries, and the file doesn't count as damaged.
    KeyValueStore store = open();
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "t"}));
    EXPECT_TRUE(asideCopies(temp.path).empty());
}

TEST_F(KeyValueStoreTest, AFileWithCrlfLineEndsIsRead) {
    std::string saved;
    {
        KeyValueStore store = open();
        ASSERT_TRUE(store.set("level", 3.0));
        saved = readTextFile(store.filePath);
    }
    std::string crlf;
    // Each line feed becomes CR LF, while the header still states the size and hash of the body as
    // first saved.
    for (char c : saved)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(temp.path / "net.kelvorn.quendle2.store", crlf);
    EXPECT_EQ(open().get("level"), Value(3.0));
    EXPECT_TRUE(asideCopies(temp.path).empty());
}

TEST_F(KeyValueStoreTest, AStoreOfANewerVersionIsKeptAsideUntouched) {
    // The 12 is the true length of this body, so the version alone sets the file apart. It's kept
    // under a suffix of its own, not as damaged.
    const std::string newer = "QUENDLE-STORE 2 12 0123456789abcdef\n{\"future\":1}";
    const std::filesystem::path file = temp.path / "net.kelvorn.quendle2.store";
    writeFile(file, newer);
    KeyValueStore store = open();
    EXPECT_TRUE(store.keys().empty());
    ASSERT_TRUE(store.set("fresh", true));
    const std::filesystem::path kept = temp.path / "net.kelvorn.quendle2.store.newer-1";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(readTextFile(kept), newer);
    EXPECT_TRUE(asideCopies(temp.path).empty());
}

TEST_F(KeyValueStoreTest, AFileLargerThanTheCapIsKeptAsideUnread) {
    const std::filesystem::path file = temp.path / "net.kelvorn.quendle2.store";
    // The text alone fills the cap, and its JSON wrapping and the header go beyond it. Header and
    // hash are correct, so size is the only reason to put the file aside.
    writeFile(file, storeFileWith("{\"a\":\"" + std::string(KeyValueStore::MAX_FILE_BYTES, 'x') + "\"}"));
    KeyValueStore store = open();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(asideCopies(temp.path).size(), 1u);
}

TEST_F(KeyValueStoreTest, ASecondOpenerReadsAndSavesNothingUntilTheFirstLetsGo) {
    // Held by pointer so that the test can end the first store midway, while others come and go
    // around it.
    auto first = std::make_unique<KeyValueStore>("net.kelvorn.quendle2", temp.path);
    ASSERT_TRUE(first->set("level", 1.0));
    EXPECT_FALSE(first->readOnly());
    {
        KeyValueStore second = open();
        EXPECT_TRUE(second.readOnly());
        EXPECT_EQ(second.get("level"), Value(1.0));
        EXPECT_FALSE(second.set("level", 2.0));
        EXPECT_EQ(second.get("level"), Value(2.0)); // held for this run only
    }
    // The second store's 2 died with it. This opener is read-only as well, since the first still
    // holds the file.
    EXPECT_EQ(open().get("level"), Value(1.0));
    // Destroying the first store releases the file, so the third can write.
    first.reset();
    KeyValueStore third = open();
    EXPECT_FALSE(third.readOnly());
    EXPECT_TRUE(third.set("level", 3.0));
}
