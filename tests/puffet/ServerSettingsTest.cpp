/*
 * Checks that Config takes the stats server's address and login from environment variables, and
 * that each read replaces what the one before had set.
 */
#include "platform/TempFolder.h"
#include "puffet/Config.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using puffet::Config;

// The desktop app's server settings come from its environment; unset, the game is offline.
TEST(ServerSettingsTest, TheEnvironmentGivesTheAddressAndTheLoginFile) {
    TempFolder folder;
    // The name ends at the first colon, so the second colon belongs to the password, and the line
    // break is dropped. The temporary stream closes at the end of this statement, so the file is
    // complete before it is read.
    std::ofstream(folder.path / "login") << "quendle:s3cret:x\n";
    setenv("QUENDLE_SERVER", "https://stats.example.org", 1);
    setenv("QUENDLE_SERVER_LOGIN_FILE", (folder.path / "login").c_str(), 1);
    Config::readServerSettings();
    EXPECT_EQ(Config::statsServer, "https://stats.example.org");
    EXPECT_EQ(Config::statsServerLogin.user, "quendle");
    EXPECT_EQ(Config::statsServerLogin.password, "s3cret:x");

    // A login file that cannot be found empties the earlier login instead of keeping it.
    setenv("QUENDLE_SERVER_LOGIN_FILE", (folder.path / "missing").c_str(), 1);
    Config::readServerSettings();
    EXPECT_TRUE(Config::statsServerLogin.user.empty());
    EXPECT_TRUE(Config::statsServerLogin.password.empty());

    unsetenv("QUENDLE_SERVER");
    unsetenv("QUENDLE_SERVER_LOGIN_FILE");
    Config::readServerSettings();
    EXPECT_TRUE(Config::statsServer.empty());
}

} // namespace
