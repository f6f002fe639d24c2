#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

namespace zarn {

// dynamic_cast, with whether it succeeds kept per class of object: a cast that fails walks the whole
// class tree comparing type names, and the frame step asks the same question of every body on every
// frame. The answer belongs to the class, found once.
template <class T, class Base> T* classCast(Base* object) {
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    if (!object) return nullptr;
    const std::type_info* type = &typeid(*object);
    for (const auto& [seen, is] : known)
        if (seen == type) return is ? dynamic_cast<T*>(object) : nullptr;
    T* cast = dynamic_cast<T*>(object);
    known.emplace_back(type, cast != nullptr);
    return cast;
}

} // namespace zarn
