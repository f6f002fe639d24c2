#pragma once

#include "puffet/base/BlockArgument.h"
#include "zarn2D/BodyCopy.h"
#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/ZarnObj.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace puffet {

// Every class that level data can name, by its full type name ("puffet.blocks.Lr" and
// "puffet.enemies.Lr" are two classes). All names are known from the start; the constructors are
// filled in, in one place, as the classes are written, so a known name may have no class yet.
class LevelObjectRegistry {
public:
    using Constructor = std::function<std::shared_ptr<zarn::ZarnObj>(const BlockArgument&)>;
    enum class Status { Built, NotBuilt, Unknown };

    // The full type names of every level-object class, by package.
    static const std::vector<std::string>& typeNames();
    // Whether the name is one of them.
    static bool isKnown(std::string_view typeName);

    // Gives a known name its class and the members level data may set on it. Throws
    // std::invalid_argument for a name that is no level-object class (a slip in the table that fills it).
    void add(const std::string& typeName, Constructor create, zarn::ObjectRegistry::MemberTable members = {});

    Status status(std::string_view typeName) const;
    // A new object of the class, or nullptr when the name has no class (yet).
    std::shared_ptr<zarn::ZarnObj> create(std::string_view typeName,
                                          const BlockArgument& argument = {}) const;
    // Why a name makes no object, for the loader's report; "" when it does.
    std::string report(std::string_view typeName) const;
    // Known names whose class is not built yet, in the order of typeNames.
    std::vector<std::string> notBuilt() const;

    // How bodies of the class are copied and put back; the catalogue gives it with the constructor.
    void addCopy(const zarn::BodyCopy& copy) { _copies.insert_or_assign(copy.type, copy); }
    // The copying of the body's own class, or nullptr when no table gave one.
    const zarn::BodyCopy* copyOf(const zarn::ZarnObj& body) const;

    // The same classes as the engine's world reads them: built without an argument, members by name.
    const zarn::ObjectRegistry& engineTable() const { return _engine; }

private:
    std::map<std::string, Constructor, std::less<>> _constructors;
    zarn::ObjectRegistry _engine;
    std::unordered_map<std::type_index, zarn::BodyCopy> _copies;
};

} // namespace puffet
