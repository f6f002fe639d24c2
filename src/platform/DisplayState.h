#pragma once

#include "platform/ColorTransform.h"
#include "platform/Filter.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace platform {

// Everything that decides how a subtree draws, as a flat list of values: two equal states draw the
// same, so a cached rendering stays valid while the state of its subtree does not change.
class DisplayState {
public:
    template <typename... Values> void add(double first, Values... rest) {
        _values.push_back(std::bit_cast<uint64_t>(first));
        (_values.push_back(std::bit_cast<uint64_t>(double(rest))), ...);
    }
    void addFlag(bool value) { _values.push_back(value ? 1 : 0); }
    void addId(uint64_t value) { _values.push_back(value); }
    void addPointer(const void* identity) {
        _values.push_back(uint64_t(reinterpret_cast<uintptr_t>(identity)));
    }
    void add(const ColorTransform& color);
    void add(const std::vector<Filter>& filters);

    void clear() { _values.clear(); }
    bool operator==(const DisplayState&) const = default;

private:
    std::vector<uint64_t> _values;
};

} // namespace platform
