/*
 * Keeps a constructor and a member table under each type name and looks them up by that name.
 */
#include "zarn2D/ObjectRegistry.h"

namespace zarn {

void ObjectRegistry::add(const std::string& typeName, Constructor create, MemberTable members) {
    // Adding a name again replaces its whole entry, members included.
    _entries[typeName] = Entry{std::move(create), std::move(members)};
}

std::shared_ptr<ZarnObj> ObjectRegistry::create(std::string_view typeName) const {
    const auto found = _entries.find(typeName);
    return found == _entries.end() ? nullptr : found->second.create();
}

const ObjectRegistry::MemberTable* ObjectRegistry::members(std::string_view typeName) const {
    const auto found = _entries.find(typeName);
    // Points into the stored entry, so it must not outlive the registry.
    return found == _entries.end() ? nullptr : &found->second.members;
}

} // namespace zarn
