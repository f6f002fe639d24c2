#pragma once

#include "puffet/levelpacks/QuendleFinal.h"

namespace puffet::levelpacks {

// The level editor's twin of the main pack: the same members; only its name, and with it the save
// keys of its progress, differs.
class QuendleFinal_PuffetMaker : public QuendleFinal {
public:
    static const QuendleFinal_PuffetMaker& pack();
    using QuendleFinal::QuendleFinal;

    std::string className() const override { return "puffet.levelpacks.QuendleFinal_PuffetMaker"; }
};

} // namespace puffet::levelpacks
