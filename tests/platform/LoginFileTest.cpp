/*
 * Checks that a login file gives a user and password from its first line, or nothing if either is
 * absent or the file is missing.
 */
#include "platform/LoginFile.h"

#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(LoginFileTest, ReadsOneUserAndPasswordLine) {
    TempFolder folder;
    // The first colon splits the line, so a password may hold more of them. A CR LF end isn't part
    // of the password, and later lines are ignored.
    const struct {
        const char* text;
        std::optional<platform::HttpLogin> login;
    } cases[] = {
        {"quendle:s3cret\n", platform::HttpLogin{"quendle", "s3cret"}},
        {"quendle:pass:with:colons\r\nignored", platform::HttpLogin{"quendle", "pass:with:colons"}},
        {":nouser\n", std::nullopt},
        {"nopassword:\n", std::nullopt},
        {"no colon\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = folder.path / "login";
        // Each case replaces the file before it.
        std::ofstream(path, std::ios::binary) << c.text;
        const auto login = platform::LoginFile::read(path);
        ASSERT_EQ(login.has_value(), c.login.has_value()) << c.text;
        if (login) {
            EXPECT_EQ(login->user, c.login->user);
            EXPECT_EQ(login->password, c.login->password);
        }
    }
    EXPECT_FALSE(platform::LoginFile::read(folder.path / "missing"));
}

} // namespace
