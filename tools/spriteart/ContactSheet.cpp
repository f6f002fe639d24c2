/*
 * Lays out the regions of a built sprite atlas on PNG pages for looking them over. Both entry
 * points load the sheet picture and the XML region list, choose and order the regions, paint them
 * through paintRegion on the worlds' ground colours, and save through writePng. writeContactSheets
 * sorts the regions into named groups and hands slices of them to writePage, while
 * writeCharacterShowcase places its own grid. Each entry point owns the sheet surface and destroys
 * it once the last region is painted. Read and write failures surface as runtime_error.
 */
#include "ContactSheet.h"

#include "Canvas.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

namespace spriteart {
namespace {

struct Region {
    std::string name;
    int x, y, w, h;
};

// Mid-contrast stand-ins for the five worlds' walls: forest, frozen woods, desert temple, laboratory, space.
const Color WORLD_GROUNDS[] = {Color::parse("#5f8a4c"), Color::parse("#86a9c8"), Color::parse("#c4a06a"),
                               Color::parse("#7c848f"), Color::parse("#3d3570")};
// Page pixels: LABEL is the strip kept under each picture for its name, GAP the space between
// cells and at the page edge.
constexpr int PAGE_WIDTH = 1400, LABEL = 12, GAP = 6;
constexpr size_t MAX_PER_PAGE = 160;

// The sheet's picture, for the caller to destroy; throws when it cannot be read.
cairo_surface_t* readSheet(const std::string& sheetPng) {
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(sheetPng.c_str());
    // Cairo reports a failed load through the surface's status, not through a null pointer, so the
    // status has to be asked.
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read " + sheetPng);
    return sheet;
}

// The atlas's regions in the order it lists them.
std::vector<Region> readRegions(const std::string& atlasXml) {
    pugi::xml_document doc;
    if (!doc.load_file(atlasXml.c_str())) throw std::runtime_error("cannot read " + atlasXml);
    std::vector<Region> regions;
    // Children with other names are passed over. pugixml gives "" or 0 for an absent attribute, so
    // an incomplete entry does not throw here.
    for (pugi::xml_node sub : doc.document_element().children("SubTexture"))
        regions.push_back({sub.attribute("name").value(), sub.attribute("x").as_int(),
                           sub.attribute("y").as_int(), sub.attribute("width").as_int(),
                           sub.attribute("height").as_int()});
    return regions;
}

// The region of the sheet drawn with its top-left at x, y, `zoom` times its size in hard pixels.
void paintRegion(cairo_t* cr, cairo_surface_t* sheet, const Region& r, double x, double y, double zoom) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, zoom, zoom);
    // The source is the whole sheet, so without this clip the neighbouring regions would be
    // painted too.
    cairo_rectangle(cr, 0, 0, r.w, r.h);
    cairo_clip(cr);
    // Shifting the sheet by -r.x, -r.y puts the region's corner at the origin. This comes after
    // the scale, so the offsets count in sheet pixels, whatever the zoom.
    cairo_set_source_surface(cr, sheet, -r.x, -r.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void writePng(const Canvas& page, const std::string& path) {
    // Finishes pending drawing before the surface's pixels are read for the file.
    cairo_surface_flush(page.surface());
    if (cairo_surface_write_to_png(page.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

// The text before the first "_" or "/", whichever comes first: "hero_right1" gives "hero". Names
// with neither are collected under "single".
std::string groupOf(const std::string& name) {
    size_t cut = name.find_first_of("_/");
    return cut == std::string::npos ? "single" : name.substr(0, cut);
}

// Works in two passes: the first places every cell, because the canvas needs its final height when
// it is created, and the second paints them. Cells point into `regions`, which must stay unchanged
// until the page is done.
void writePage(cairo_surface_t* sheet, const std::vector<Region>& regions, const std::string& path,
               Grouping grouping) {
    int maxSide = 0;
    for (const Region& r : regions)
        maxSide = std::max({maxSide, r.w, r.h});
    // One zoom serves the whole page, so sizes stay comparable; a single region with a side above
    // 64 px drops every picture on it to 1x.
    const double zoom = maxSide <= 64 ? 2 : 1;
    // Shelf layout: left to right, a new row when the page is full.
    struct Cell {
        const Region* region;
        double x, y, w, h;
    };
    std::vector<Cell> cells;
    double x = GAP, y = GAP, rowHeight = 0;
    for (const Region& r : regions) {
        // Narrow pictures still get 70 px, to leave room for the label. A 32 x 32 region at 2x
        // takes 70 + 6 = 76 px across and 64 + 12 + 6 = 82 px down, so 18 fit in a row.
        double w = std::max(r.w * zoom, 70.0) + GAP, h = r.h * zoom + LABEL + GAP;
        // The x > GAP test keeps a cell wider than the page in the row it would start, instead of
        // leaving an empty row above it.
        if (x + w > PAGE_WIDTH && x > GAP) {
            x = GAP;
            y += rowHeight;
            rowHeight = 0;
        }
        cells.push_back({&r, x, y, w - GAP, h - GAP});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    Canvas page(PAGE_WIDTH, int(y + rowHeight + GAP));
    cairo_t* cr = page.cr();
    draw::color(cr, Color::parse("#ededed"));
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const Region& r = *c.region;
        cairo_rectangle(cr, c.x, c.y, c.w, c.h - LABEL);
        // Four neighbours share a ground before it changes: cells 0 to 3 get the first colour, 4
        // to 7 the second, and cell 20 starts over.
        draw::color(cr, WORLD_GROUNDS[(i / 4) % 5]);
        cairo_fill(cr);
        paintRegion(cr, sheet, r, c.x + (c.w - r.w * zoom) / 2, c.y, zoom);
        size_t cut = r.name.find_first_of("_/");
        // Pages grouped by prefix already carry it in their file name, so the label drops it:
        // "hero_right1" reads "right1".
        std::string label =
            grouping == Grouping::ByPrefix && cut != std::string::npos ? r.name.substr(cut + 1) : r.name;
        cairo_move_to(cr, c.x + 1, c.y + c.h - 3);
        draw::color(cr, {0.1, 0.1, 0.1, 1});
        cairo_show_text(cr, label.c_str());
    }
    writePng(page, path);
}

} // namespace

bool writeCharacterShowcase(const std::string& sheetPng, const std::string& atlasXml,
                            const std::string& outPng) {
    const std::vector<std::string> poses{"downStandS", "leftStandS", "upStandS", "rightStandA", "right1",
                                         "right2S",    "downHit1",   "downWin2", "downWin6",    "start6",
                                         "die1",       "die2",       "idlea4",   "idlec5"};
    std::map<std::string, Region> regions;
    // Keyed by name for the pose lookups below; when a name occurs twice, the last region wins.
    for (Region& r : readRegions(atlasXml))
        regions[r.name] = std::move(r);
    std::vector<std::string> rows;
    // The suffix "_downStandS" is 11 characters long, and the size test demands at least one
    // character before it. The map is sorted, so the rows come out in name order.
    for (const auto& [name, r] : regions)
        if (name.size() > 11 && name.compare(name.size() - 11, 11, "_downStandS") == 0 &&
            name.find('/') == std::string::npos)
            rows.push_back(name.substr(0, name.size() - 11));
    if (rows.empty()) return false;
    // A 32 px frame at 3x is 96 px, which leaves 4 px on either side in a 104 px cell.
    const int zoom = 3, cell = 32 * zoom + 8, labelWidth = 120;
    Canvas page(labelWidth + int(poses.size()) * cell, int(rows.size()) * cell + 20);
    cairo_t* cr = page.cr();
    draw::color(cr, Color::parse("#ededed"));
    cairo_paint(cr);
    cairo_surface_t* sheet = readSheet(sheetPng);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    for (size_t c = 0; c < poses.size(); ++c) {
        cairo_move_to(cr, labelWidth + c * cell + 4, 13);
        draw::color(cr, {0.1, 0.1, 0.1, 1});
        cairo_show_text(cr, poses[c].c_str());
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        double y = 20 + row * cell;
        cairo_move_to(cr, 4, y + cell / 2.0);
        draw::color(cr, {0.1, 0.1, 0.1, 1});
        cairo_show_text(cr, rows[row].c_str());
        cairo_rectangle(cr, labelWidth, y, poses.size() * cell, cell - 4);
        draw::color(cr, WORLD_GROUNDS[row % 5]);
        cairo_fill(cr);
        for (size_t c = 0; c < poses.size(); ++c) {
            auto found = regions.find(rows[row] + "_" + poses[c]);
            // A sprite without this pose keeps its column, showing bare ground, so the columns
            // stay aligned between rows.
            if (found == regions.end()) continue;
            paintRegion(cr, sheet, found->second, labelWidth + c * cell + 4, y + 2, zoom);
        }
    }
    cairo_surface_destroy(sheet);
    writePng(page, outPng);
    return true;
}

int writeContactSheets(const std::string& sheetPng, const std::string& atlasXml, const std::string& outDir,
                       const std::string& stem, Grouping grouping) {
    cairo_surface_t* sheet = readSheet(sheetPng);
    std::map<std::string, std::vector<Region>> groups;
    for (const Region& r : readRegions(atlasXml)) {
        // The 128 x 128 test has to come before the one for long sides, which would otherwise
        // claim the templates as bars.
        std::string group = grouping == Grouping::ByPrefix ? groupOf(r.name)
                            : r.w == 128 && r.h == 128     ? "templates"
                            : std::max(r.w, r.h) > 64      ? "bars"
                                                           : "pictures";
        groups[group].push_back(r);
    }
    std::filesystem::create_directories(outDir);
    int pages = 0;
    for (auto& [group, regions] : groups) {
        // With 400 regions the slices start at 0, 160 and 320, giving parts 1 to 3, the last one
        // with 80 regions.
        for (size_t start = 0, part = 1; start < regions.size(); start += MAX_PER_PAGE, ++part) {
            std::vector<Region> slice(regions.begin() + start,
                                      regions.begin() + std::min(regions.size(), start + MAX_PER_PAGE));
            // The part number appears only when the group needs more than one page.
            std::string name =
                stem + "_" + group + (regions.size() > MAX_PER_PAGE ? "_" + std::to_string(part) : "");
            // A slash would make the name point into a subdirectory, which create_directories
            // above has not made.
            std::replace(name.begin(), name.end(), '/', '-');
            writePage(sheet, slice, outDir + "/" + name + ".png", grouping);
            ++pages;
        }
    }
    cairo_surface_destroy(sheet);
    return pages;
}

} // namespace spriteart
