#include "puffet/Config.h"

#include "puffet/levelpacks/QuendleFinal.h"

// The build may give the statistics server and its login; a build that does not has none.
#ifndef QUENDLE_STATS_SERVER
#define QUENDLE_STATS_SERVER ""
#endif
#ifndef QUENDLE_STATS_USER
#define QUENDLE_STATS_USER ""
#endif
#ifndef QUENDLE_STATS_PASSWORD
#define QUENDLE_STATS_PASSWORD ""
#endif

namespace puffet {

std::vector<const zarn::LevelPack*> Config::games = {&levelpacks::QuendleFinal::pack()};
std::string Config::statsServer = QUENDLE_STATS_SERVER;
platform::HttpLogin Config::statsServerLogin = {QUENDLE_STATS_USER, QUENDLE_STATS_PASSWORD};

} // namespace puffet
