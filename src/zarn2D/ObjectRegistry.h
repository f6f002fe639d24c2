#pragma once

#include "zarn2D/NumberText.h"
#include "zarn2D/ZarnObj.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace zarn {

// The one table from level-data type names to constructors, each with the members that level data
// may set on that class. Filled in one place by whoever owns the classes; nothing registers itself,
// and no member outside a table can be written from level data.
class ObjectRegistry {
public:
    using Constructor = std::function<std::shared_ptr<ZarnObj>()>;
    // Converts a property's text by the member's type and stores it; false when the text does not fit.
    using MemberSetter = std::function<bool(ZarnObj&, std::string_view)>;
    using MemberTable = std::map<std::string, MemberSetter, std::less<>>;

    // typeName is the qualified class name, the same text the class hands its ZarnObj constructor.
    void add(const std::string& typeName, Constructor create, MemberTable members = {});
    // A new body, or nullptr for a name that is not in the table.
    std::shared_ptr<ZarnObj> create(std::string_view typeName) const;
    // The settable members of a class, or nullptr when the class is not in the table.
    const MemberTable* members(std::string_view typeName) const;

    // A setter for a field of class T: numbers (finite only; whole for int), "true"/"false" or "1"/"0"
    // for bool, any text for std::string.
    template <class T, class M> static MemberSetter member(M T::*field);

private:
    struct Entry {
        Constructor create;
        MemberTable members;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

template <class T, class M> ObjectRegistry::MemberSetter ObjectRegistry::member(M T::*field) {
    static_assert(std::is_base_of_v<ZarnObj, T>);
    return [field](ZarnObj& body, std::string_view text) {
        T* object = dynamic_cast<T*>(&body);
        if (!object) return false;
        if constexpr (std::is_same_v<M, std::string>) {
            object->*field = std::string(text);
        } else if constexpr (std::is_same_v<M, bool>) {
            if (text == "true" || text == "1")
                object->*field = true;
            else if (text == "false" || text == "0")
                object->*field = false;
            else
                return false;
        } else if constexpr (std::is_same_v<M, int>) {
            const auto number = textToNumber(text);
            if (!number || *number < -2147483648.0 || *number > 2147483647.0 ||
                std::trunc(*number) != *number)
                return false;
            object->*field = static_cast<int>(*number);
        } else {
            static_assert(std::is_same_v<M, double>,
                          "level data sets only double, int, bool and text members");
            const auto number = textToNumber(text);
            if (!number) return false;
            object->*field = *number;
        }
        return true;
    };
}

} // namespace zarn
