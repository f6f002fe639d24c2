/*
 * Draws a block's picture by copying tiles: draw chooses the source and region and provides the
 * target, compose clears the target and does the copies, and cells lists them for the template
 * layouts. In the template, cell (0, 0) is for a single tile, the rest of column 0 for strips one
 * tile wide, the rest of row 0 for strips one tile high, and columns and rows 1 to 3 for larger
 * shapes. Without a main sheet or a given source the result is plain magenta and a message.
 */
#include "puffet/base/BlockArt.h"

#include "puffet/Assets.h"
#include "puffet/base/PuffetBlock.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TextureMap.h"

#include <cmath>
#include <iostream>
#include <set>

namespace puffet {

namespace {

using Cell = BlockArt::Cell;
using Layout = BlockArt::Layout;

// Template cells by role.
constexpr int TOP_LEFT[] = {1, 1}, TOP_RIGHT[] = {3, 1}, BOTTOM_LEFT[] = {1, 3}, BOTTOM_RIGHT[] = {3, 3};

void corners(std::vector<Cell>& out, int w, int h) {
    out.push_back({0, 0, TOP_LEFT[0], TOP_LEFT[1]});
    out.push_back({w - 1, 0, TOP_RIGHT[0], TOP_RIGHT[1]});
    out.push_back({0, h - 1, BOTTOM_LEFT[0], BOTTOM_LEFT[1]});
    out.push_back({w - 1, h - 1, BOTTOM_RIGHT[0], BOTTOM_RIGHT[1]});
}

// The ends and middles of a strip one tile across: cells (c, first), (c, middle), (c, last) along its length.
void strip(std::vector<Cell>& out, bool vertical, int length, int first, int middle, int last, int fixed) {
    // A strip of four gives first, middle, middle, last. The start is tested before the end, so a
    // length of 1 would give first.
    for (int k = 0; k < length; ++k) {
        const int along = k == 0 ? first : k == length - 1 ? last : middle;
        out.push_back(vertical ? Cell{0, k, fixed, along} : Cell{k, 0, along, fixed});
    }
}

std::vector<Cell> rectCells(int w, int h) {
    std::vector<Cell> out;
    if (w == 1 && h == 1) {
        out.push_back({0, 0, 0, 0});
    } else if (w == 1) {
        strip(out, true, h, 1, 2, 3, 0);
    } else if (h == 1) {
        strip(out, false, w, 1, 2, 3, 0);
    } else {
        // From here each tile gets exactly one copy: a 4 x 3 block has 4 corners, 2 side tiles, 4
        // edge tiles and 2 centres, 12 in all.
        corners(out, w, h);
        for (int j = 1; j < h - 1; ++j) {
            out.push_back({0, j, 1, 2});
            out.push_back({w - 1, j, 3, 2});
        }
        for (int i = 1; i < w - 1; ++i) {
            out.push_back({i, 0, 2, 1});
            out.push_back({i, h - 1, 2, 3});
        }
        for (int j = 1; j < h - 1; ++j)
            for (int i = 1; i < w - 1; ++i)
                out.push_back({i, j, 2, 2});
    }
    return out;
}

// Tiles may get several copies here, so the order counts: the centre runs the full height and the
// edges are laid over its ends. A 3 x 3 block takes 11 copies for its 9 tiles.
std::vector<Cell> pistonVertCells(int w, int h) {
    std::vector<Cell> out;
    if (w == 1) {
        for (int j = 0; j < h; ++j)
            out.push_back({0, j, 0, 2});
        // The ends go over the middle piece already laid there; with h = 1 both land on the same
        // tile and the bottom end lies on top.
        out.push_back({0, 0, 0, 1});
        out.push_back({0, h - 1, 0, 3});
        return out;
    }
    for (int j = 1; j < h - 1; ++j) {
        out.push_back({0, j, 1, 2});
        out.push_back({w - 1, j, 3, 2});
    }
    for (int j = 0; j < h; ++j)
        for (int i = 1; i < w - 1; ++i)
            out.push_back({i, j, 2, 2});
    for (int i = 1; i < w - 1; ++i) {
        out.push_back({i, 0, 2, 1});
        out.push_back({i, h - 1, 2, 3});
    }
    corners(out, w, h);
    return out;
}

// The edges and the centre run the full width here, and the sides and corners are laid over their
// ends, so a 3 x 3 block takes 15 copies.
std::vector<Cell> pistonHorzCells(int w, int h) {
    std::vector<Cell> out;
    if (h == 1) {
        for (int i = 0; i < w; ++i)
            out.push_back({i, 0, 2, 0});
        out.push_back({0, 0, 1, 0});
        out.push_back({w - 1, 0, 3, 0});
        return out;
    }
    for (int i = 0; i < w; ++i) {
        out.push_back({i, 0, 2, 1});
        out.push_back({i, h - 1, 2, 3});
    }
    for (int j = 1; j < h - 1; ++j)
        for (int i = 0; i < w; ++i)
            out.push_back({i, j, 2, 2});
    for (int j = 1; j < h - 1; ++j) {
        out.push_back({0, j, 1, 2});
        out.push_back({w - 1, j, 3, 2});
    }
    corners(out, w, h);
    return out;
}

// Says once per art name that the main sheet could not give it.
void reportMissing(const std::string& what) {
    static std::set<std::string> reported;
    if (reported.insert(what).second) std::cerr << "Block art: " << what << '\n';
}

constexpr uint32_t MISSING_ART = 0xFFFF00FF; // magenta: no sheet to draw from

} // namespace

std::vector<Cell> BlockArt::cells(Layout layout, int w, int h) {
    if (w < 1 || h < 1) return {};
    switch (layout) {
    case Layout::Rect:
    case Layout::RectGlyph:
        return rectCells(w, h);
    case Layout::PistonVert:
        return pistonVertCells(w, h);
    case Layout::PistonHorz:
        return pistonHorzCells(w, h);
    case Layout::Fill:
        break;
    }
    return {};
}

void BlockArt::compose(Layout layout, const platform::BitmapData& source, const platform::Rectangle& region,
                       platform::BitmapData& target, double t, const platform::Rectangle* glyph) {
    using zarn::rendering::Render;
    // draw may pass a bitmap that already holds a picture, which would show through wherever
    // nothing is copied.
    target.fillRect({0, 0, double(target.width()), double(target.height())}, 0);
    if (layout == Layout::Fill) {
        // An empty region would make the divisions below divide by zero; the target then stays
        // clear.
        if (region.width <= 0 || region.height <= 0) return;
        // Rounded up so that a last part tile is covered too: with the region and t both 40, a
        // target 100 wide gets copies at 0, 40 and 80.
        const int n = int(std::ceil(target.width() / region.width));
        const int m = int(std::ceil(target.height() / region.height));
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i)
                Render::writeBmd(source, region, target, i * t, j * t);
        return;
    }
    const int w = int(target.width() / t), h = int(target.height() / t);
    for (const Cell& cell : cells(layout, w, h)) {
        const platform::Rectangle from{region.x + cell.column * t, region.y + cell.row * t, t, t};
        Render::writeBmd(source, from, target, cell.i * t, cell.j * t);
    }
    // Rounding down keeps the glyph on whole pixels: a target 50 wide with t = 25 gives 12.5, so
    // the glyph starts at 12.
    if (layout == Layout::RectGlyph && glyph)
        Render::writeBmd(source, *glyph, target, std::floor(target.width() / 2.0 - t / 2),
                         std::floor(target.height() / 2.0 - t / 2));
}

void BlockArt::draw(PuffetBlock& block, Layout layout, const std::string& artName,
                    const platform::BitmapData* source) {
    // The name stays on the block, so a later draw with an empty name uses it again.
    if (!artName.empty()) block.spriteName = artName;
    const double t = PuffetStage::_tileWidth;
    const platform::Rectangle& r = block.rect();
    // An existing bitmap is drawn over in place and keeps its size; a sprite without pixels is
    // given some and stays the same object.
    if (!block.sprite || !block.sprite->bitmapData) {
        auto pixels = std::make_shared<platform::BitmapData>(int(r.width), int(r.height));
        if (block.sprite)
            block.sprite->bitmapData = pixels;
        else
            block.sprite = std::make_shared<platform::Bitmap>(pixels);
    }
    platform::BitmapData& target = *block.sprite->bitmapData;
    if (source) {
        // No glyph is passed with a given source, so RectGlyph comes out as Rect.
        compose(layout, *source, {0, 0, double(source->width()), double(source->height())}, target, t);
    } else if (Assets::spriteSheet && Assets::tm) {
        const auto& atlas = *Assets::tm;
        if (!atlas.has(block.spriteName))
            reportMissing("the atlas has no \"" + block.spriteName + "\"; its top-left tile stands in");
        const std::string glyphName = block.spriteName + "_glyph";
        const platform::Rectangle glyph = atlas.getRect(glyphName);
        compose(layout, *Assets::spriteSheet, atlas.getRect(block.spriteName), target, t,
                layout == Layout::RectGlyph ? &glyph : nullptr);
    } else {
        reportMissing("no main sheet while \"" + block.spriteName + "\" was drawn");
        target.fillRect({0, 0, double(target.width()), double(target.height())}, MISSING_ART);
    }
    block.sprite->cacheAsBitmap = true;
    block.display->cacheAsBitmap = true;
}

std::shared_ptr<platform::Bitmap> BlockArt::image(const std::string& artName) {
    if (Assets::spriteSheet && Assets::tm) {
        if (!Assets::tm->has(artName))
            reportMissing("the atlas has no \"" + artName + "\"; its top-left tile stands in");
        return zarn::rendering::Render::getSprite(*Assets::spriteSheet, Assets::tm->getRect(artName));
    }
    reportMissing("no main sheet while \"" + artName + "\" was drawn");
    const double t = PuffetStage::_tileWidth;
    return zarn::rendering::Render::getColorSprite(MISSING_ART, {0, 0, t, t});
}

} // namespace puffet
