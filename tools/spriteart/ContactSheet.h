#pragma once

#include <string>

namespace spriteart {

enum class Grouping { ByPrefix, BySize };

// Draws every region of a built atlas, labelled, on the mid-tone ground colours of the five
// worlds, into PNG pages OUTDIR/<stem>_<group>.png: one page per name prefix (the text before the
// first "_") or one for the 4 x 4-tile templates, one for long bars and one for the rest; long groups split
// over several pages. Returns the number of pages written.
int writeContactSheets(const std::string& sheetPng, const std::string& atlasXml, const std::string& outDir,
                       const std::string& stem, Grouping grouping);

// One page comparing every character frame set side by side at 3x: a row per sprite name that
// has a standing frame, a column per characteristic pose, each row on one world's ground colour.
// Writes nothing and returns false when the atlas holds no character frames.
bool writeCharacterShowcase(const std::string& sheetPng, const std::string& atlasXml,
                            const std::string& outPng);

} // namespace spriteart
