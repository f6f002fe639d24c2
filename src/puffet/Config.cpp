/*
 * Fills in the list of level packs and reads the statistics server's address and login from the
 * environment.
 */
#include "puffet/Config.h"

#include "platform/LoginFile.h"
#include "puffet/levelpacks/QuendleFinal.h"

#include <cstdlib>

namespace puffet {

std::vector<const zarn::LevelPack*> Config::games = {&levelpacks::QuendleFinal::pack()};

void Config::readServerSettings() {
    const char* address = std::getenv("QUENDLE_SERVER");
    const char* loginFile = std::getenv("QUENDLE_SERVER_LOGIN_FILE");
    statsServer = address ? address : "";
    // Cleared first, so an unset, empty or unreadable login file leaves no earlier login behind.
    statsServerLogin = {};
    if (loginFile && *loginFile)
        if (const auto login = platform::LoginFile::read(loginFile)) statsServerLogin = *login;
}

} // namespace puffet
