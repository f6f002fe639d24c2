/*
 * Checks percent-encoding of link parts, and the recording mode that collects links in a caller's
 * list instead of opening them.
 */
#include "platform/LinkOpener.h"

#include <gtest/gtest.h>

namespace {

using platform::LinkOpener;

TEST(LinkOpenerTest, AComponentKeepsOnlyTheUnreservedCharactersAndEncodesUtf8Bytes) {
    EXPECT_EQ(LinkOpener::encodeComponent("AZaz09-._~"), "AZaz09-._~");
    // Encoding works byte by byte, with capital hex digits: a space gives %20, not a plus, and the
    // three-byte euro sign gives three escapes.
    EXPECT_EQ(LinkOpener::encodeComponent("a b+c/d?e=f&g#h%i'j!k*l\n"),
              "a%20b%2Bc%2Fd%3Fe%3Df%26g%23h%25i%27j%21k%2Al%0A");
    EXPECT_EQ(LinkOpener::encodeComponent("\xC3\xA9\xE2\x82\xAC"), "%C3%A9%E2%82%AC"); // e-acute, euro
    EXPECT_EQ(LinkOpener::encodeComponent(""), "");
}

TEST(LinkOpenerTest, RecordedLinksReachNoSystemAndAreKeptInOrder) {
    std::vector<std::string> opened;
    LinkOpener::recordInstead(&opened);
    EXPECT_TRUE(LinkOpener::open("https://one.example/"));
    EXPECT_TRUE(LinkOpener::open("steam://store/1"));
    // Recording must end before the list it points to is destroyed.
    LinkOpener::recordInstead(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://one.example/", "steam://store/1"}));
}

} // namespace
