/*
 * Turns a class name from level data into a new stage through one fixed table of constructors.
 */
#include "puffet/base/StageClasses.h"

#include "puffet/base/PuffetStage.h"
#include "puffet/base/PuffetStageDemoFinal.h"

namespace puffet {

namespace {

template <class Stage> std::shared_ptr<zarn::ZarnStage> made(const LevelObjectRegistry& registry) {
    return std::make_shared<Stage>(registry);
}

// The plain engine stage takes the registry's engine table, not the registry itself, so it cannot
// share the template above.
std::shared_ptr<zarn::ZarnStage> engineStage(const LevelObjectRegistry& registry) {
    return std::make_shared<zarn::ZarnStage>(registry.engineTable());
}

} // namespace

// Built on the first call and kept; std::less<> lets make search by string_view without building a
// string.
const std::map<std::string, StageClasses::Constructor, std::less<>>& StageClasses::table() {
    static const std::map<std::string, Constructor, std::less<>> classes = {
        {"net.kelvorn.zarn2D.ZarnStage", engineStage},
        {"puffet.base.PuffetStage", made<PuffetStage>},
        {"puffet.base.PuffetStageDemoFinal", made<PuffetStageDemoFinal>},
    };
    return classes;
}

// The name must match in full, package included.
std::shared_ptr<zarn::ZarnStage> StageClasses::make(std::string_view qualifiedName,
                                                    const LevelObjectRegistry& registry) {
    const auto found = table().find(qualifiedName);
    return found == table().end() ? nullptr : found->second(registry);
}

} // namespace puffet
