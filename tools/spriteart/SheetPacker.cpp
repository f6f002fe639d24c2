/*
 * Lays named frames out on one sheet of fixed width, then writes that layout as a PNG and as an
 * XML atlas. pack checks the names, places the rectangles and keeps the frames beside their
 * placements, index for index. writePng and writeAtlas only read that result, so picture and atlas
 * agree on the coordinates.
 */
#include "SheetPacker.h"

#include "SheetPng.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <map>
#include <pugixml.hpp>
#include <set>
#include <stb_rect_pack.h>
#include <stdexcept>

namespace spriteart {

PackedSheet PackedSheet::pack(const FrameList& frames, int width, int padding, bool blankCorner) {
    if (frames.empty()) throw std::runtime_error("nothing to pack");
    std::set<std::string> seen;
    for (const Frame& f : frames)
        if (!seen.insert(f.name).second) throw std::runtime_error("frame drawn twice: " + f.name);

    const int maxHeight = 16384;
    stbrp_context context;
    // One node per pixel of width is enough for the packer never to run out of nodes.
    std::vector<stbrp_node> nodes(width);
    stbrp_init_target(&context, width, maxHeight, nodes.data(), int(nodes.size()));
    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        rects[i].id = int(i);
        // Padding is added on the right and bottom only, so a 32 by 32 frame with padding 2 takes
        // a 34 by 34 cell and its picture starts at the cell's own corner.
        rects[i].w = frames[i].image->width() + padding;
        rects[i].h = frames[i].image->height() + padding;
    }
    // A rectangle packed alone into the empty sheet lands at 0, 0; the rest fill in around it.
    stbrp_rect corner{};
    corner.w = corner.h = 32 + padding;
    // The context remembers used space between the two calls, so the corner rectangle must be
    // packed first. The blank one gets no placement and so never reaches the atlas.
    bool packed = blankCorner ? stbrp_pack_rects(&context, &corner, 1) &&
                                    stbrp_pack_rects(&context, rects.data(), int(rects.size()))
                              : stbrp_pack_rects(&context, rects.data(), 1) &&
                                    stbrp_pack_rects(&context, rects.data() + 1, int(rects.size()) - 1);
    if (!packed) throw std::runtime_error("frames do not fit a sheet " + std::to_string(width) + " px wide");

    PackedSheet sheet;
    sheet.frames_ = frames;
    sheet.width_ = width;
    // stb_rect_pack hands the rectangles back in their input order, which keeps placements_[i]
    // matched to frames_[i] for writePng.
    for (const stbrp_rect& r : rects) {
        const Frame& f = frames[r.id];
        sheet.placements_.push_back({f.name, r.x, r.y, f.image->width(), f.image->height()});
        sheet.height_ = std::max(sheet.height_, r.y + r.h);
    }
    // Rounds up to a multiple of 32: a height of 70 becomes 96.
    sheet.height_ = (sheet.height_ + 31) / 32 * 32;
    return sheet;
}

void PackedSheet::writePng(const std::string& path) const {
    Canvas out(width_, height_);
    for (size_t i = 0; i < frames_.size(); ++i)
        out.paste(*frames_[i].image, placements_[i].x, placements_[i].y);
    writeSheetPng(out.surface(), path);
}

void PackedSheet::writeAtlas(const std::string& path, const std::string& imageName,
                             const std::vector<std::pair<std::string, std::string>>& aliases) const {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = imageName.c_str();
    std::map<std::string, const Placement*> byName;
    auto add = [&](const std::string& name, const Placement& p) {
        pugi::xml_node sub = root.append_child("SubTexture");
        sub.append_attribute("name") = name.c_str();
        sub.append_attribute("x") = p.x;
        sub.append_attribute("y") = p.y;
        sub.append_attribute("width") = p.width;
        sub.append_attribute("height") = p.height;
    };
    for (const Placement& p : placements_) {
        add(p.name, p);
        byName[p.name] = &p;
    }
    // Targets are looked up among placed frames only, so an alias of an alias throws, and this
    // happens before the atlas is saved.
    for (const auto& [alias, target] : aliases) {
        auto found = byName.find(target);
        if (found == byName.end()) throw std::runtime_error("alias " + alias + " names no frame " + target);
        add(alias, *found->second);
    }
    if (!doc.save_file(path.c_str(), "  ")) throw std::runtime_error("cannot write " + path);
}

} // namespace spriteart
