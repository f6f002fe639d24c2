#pragma once

#include "puffet/LevelObjectRegistry.h"
#include "zarn2D/ZarnStage.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace puffet {

// Every stage class a level may be built on, by the qualified name level data gives it
// ("puffet.base.PuffetStage"), each with its constructor.
class StageClasses {
public:
    using Constructor = std::function<std::shared_ptr<zarn::ZarnStage>(const LevelObjectRegistry&)>;

    static const std::map<std::string, Constructor, std::less<>>& table();
    // A new stage of the named class with the registry's level objects; nullptr for a name not in the table.
    static std::shared_ptr<zarn::ZarnStage> make(std::string_view qualifiedName,
                                                 const LevelObjectRegistry& registry);
};

} // namespace puffet
