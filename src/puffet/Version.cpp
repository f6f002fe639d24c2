/*
 * Joins three of the build constants with dots; Revision is left out.
 */
#include "puffet/Version.h"

namespace puffet {

std::string Version::text() {
    return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
}

} // namespace puffet
