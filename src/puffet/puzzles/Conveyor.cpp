/*
 * Cuts a belt's four animation frames out of a sheet and plays them as the default sequence.
 * initGfx creates the picture, has _storeFrames fill it by the vertical or horizontal layout, and
 * then starts the sequence. _storeFrames first works out the source rectangles of the single,
 * start, middle and end pieces, then paints each frame at the block's size. The getFrames methods
 * can run again on the same picture to cut from other art or another sheet.
 */
#include "puffet/puzzles/Conveyor.h"

#include "puffet/Assets.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/rendering/AnimatedBitmap.h"
#include "zarn2D/rendering/FrameSequence.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TextureMap.h"

#include <memory>

namespace puffet::puzzles {

namespace {

constexpr int FRAMES = 4;

// Index 0 gives "frame1", matching the names in the sequence that initGfx adds.
std::string frameName(int index) {
    return "frame" + std::to_string(index + 1);
}

} // namespace

Conveyor::Conveyor() : PuffetBlock("puffet.puzzles.Conveyor") {}

Conveyor::Conveyor(std::string className, std::string artName) : PuffetBlock(std::move(className)) {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD_WITHIN;
    spriteName = std::move(artName);
}

void Conveyor::_drive(zarn::ZarnObj& body, double vx, double vy) {
    // The qualified call skips overrides such as PlayerReversed's gate, so they cannot refuse the
    // belt's speed.
    body.zarn::ZarnObj::setVecX(vx);
    body.zarn::ZarnObj::setVecY(vy);
}

void Conveyor::initGfx() {
    auto picture = std::make_shared<zarn::rendering::AnimatedBitmap>();
    // Set before the frames are cut, since _storeFrames writes into sprite and returns without
    // cutting when it is missing.
    sprite = picture;
    if (spriteName == "ConveyorUp" || spriteName == "ConveyorDown")
        getFramesVert();
    else
        getFramesHorz();
    picture->addSequence(std::make_shared<zarn::rendering::FrameSequence>(
                             zarn::rendering::FrameSequence{"frame1", "frame2", "frame3", "frame4"}),
                         "default");
    picture->setDefaultSequence("default");
    picture->playSequence("default");
}

void Conveyor::getFramesVert(const std::string& artName, const platform::BitmapData* source) {
    _storeFrames(true, artName, source);
}

void Conveyor::getFramesHorz(const std::string& artName, const platform::BitmapData* source) {
    _storeFrames(false, artName, source);
}

void Conveyor::_storeFrames(bool vertical, const std::string& artName, const platform::BitmapData* source) {
    if (!artName.empty()) spriteName = artName;
    auto* picture = dynamic_cast<zarn::rendering::AnimatedBitmap*>(sprite.get());
    if (!picture) return;
    const double t = PuffetStage::_tileWidth;
    const platform::BitmapData* sheet = source ? source : Assets::spriteSheet.get();
    const bool fromSheet = !source && sheet && Assets::tm;
    // A given source is read from its own corner at 0, 0; only the shared sheet needs the name
    // looked up.
    const platform::Rectangle cell = fromSheet ? Assets::tm->getRect(spriteName) : platform::Rectangle{};

    for (int f = 0; f < FRAMES; ++f) {
        // (column, row) of each piece in the cell.
        const auto tile = [&](int piece) {
            // With 40 px tiles, frame index 2 of piece 3 lies at (80, 120) in the cell when
            // vertical and at (120, 80) when horizontal.
            const double column = vertical ? f : piece, row = vertical ? piece : f;
            return platform::Rectangle{cell.x + column * t, cell.y + row * t, t, t};
        };
        rect_single[f] = tile(0);
        (vertical ? rect_verttop : rect_horzleft)[f] = tile(1);
        (vertical ? rect_vertcenter : rect_horzcenter)[f] = tile(2);
        (vertical ? rect_vertbottom : rect_horzright)[f] = tile(3);
    }
    const auto& start = vertical ? rect_verttop : rect_horzleft;
    const auto& middle = vertical ? rect_vertcenter : rect_horzcenter;
    const auto& end = vertical ? rect_vertbottom : rect_horzright;

    const int w = int(rect().width / t), h = int(rect().height / t);
    for (int f = 0; f < FRAMES; ++f) {
        auto frame = std::make_shared<platform::BitmapData>(int(rect().width), int(rect().height));
        const auto copy = [&](const platform::Rectangle& from, int i, int j) {
            // Without a sheet the frames stay unpainted but are still stored, so the sequence
            // finds its names.
            if (sheet) zarn::rendering::Render::writeBmd(*sheet, from, *frame, i * t, j * t);
        };
        if (w == 1 && h == 1) {
            copy(rect_single[f], 0, 0);
        } else if (w == 1 || h == 1) {
            // A strip, either way round, takes the pieces of the layout in hand along its length.
            const int length = w == 1 ? h : w;
            for (int k = 0; k < length; ++k) {
                // A length of 4 takes start, middle, middle, end; a length of 2 takes start and
                // end.
                const platform::Rectangle& piece = k == 0 ? start[f] : k == length - 1 ? end[f] : middle[f];
                copy(piece, w == 1 ? 0 : k, w == 1 ? k : 0);
            }
        }
        picture->frames[frameName(f)] = frame;
    }
    picture->update(); // a new cut shows at once
}

} // namespace puffet::puzzles
