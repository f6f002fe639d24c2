/*
 * Draws the template pictures of the game's blocks with cairo, from recipe entries. blockTemplates
 * turns a recipe entry into one or more Specs, by colour letter or direction where flagged, and
 * drawTemplate picks the painter for the entry's kind. Most kinds go through templateOf, which
 * runs the painter on four pieces of a 128-pixel canvas: a single tile, a column, a row and a 3 x
 * 3 block. Conveyors lay out four animation frames instead. Painters share the cairo context, so
 * they depend on its path, clip and dash being reset between steps.
 */
#include "BlockArt.h"

#include "Glyphs.h"

#include <array>
#include <cmath>
#include <functional>

namespace spriteart {
namespace {

// Tile edge in pixels. The 128-pixel canvases are therefore 4 x 4 tiles, and the repeating
// patterns below use steps that divide 32.
constexpr double T = 32;

// The word is appended to the recipe's name to name the frame, while the side sets how the painter
// turns the picture.
struct Direction {
    const char* word;
    Side side;
};
constexpr std::array<Direction, 4> DIRECTIONS{
    {{"Up", Side::Up}, {"Down", Side::Down}, {"Left", Side::Left}, {"Right", Side::Right}}};

// What one template is drawn from: its recipe entry plus the letter or direction it was made for.
struct Spec {
    // The colours below are kept apart from the entry because a colour letter replaces them, so
    // painters must read fill and outline from here and not from the entry.
    RecipeEntry entry;
    Color fill, outline;
    std::string symbol; // colour letter symbol, or empty
    // Stays Up unless the entry is flagged perDirection, so a directional kind without that flag
    // is drawn pointing up.
    Side dir = Side::Up;
};

// A piece of cols x rows tiles whose top-left corner is at x, y.
struct Piece {
    // Position is in canvas pixels but size is in tiles; w() and h() convert. The strip helpers
    // rely on cols and rows to tell a row from a column.
    double x, y;
    int cols, rows;
    double w() const { return cols * T; }
    double h() const { return rows * T; }
};
using PiecePainter = std::function<void(cairo_t*, const Piece&)>;

// Lays the four pieces out without overlap: the single tile at 0,0, a 1 x 3 column below it, a 3 x
// 1 row to its right and the 3 x 3 block at 32,32. Together they fill the 4 x 4 tiles exactly.
std::shared_ptr<Canvas> templateOf(const PiecePainter& paint) {
    auto canvas = std::make_shared<Canvas>(128, 128);
    const std::array<Piece, 4> pieces{{{0, 0, 1, 1}, {0, T, 1, 3}, {T, 0, 3, 1}, {T, T, 3, 3}}};
    for (const Piece& p : pieces) {
        cairo_t* cr = canvas->cr();
        cairo_save(cr);
        // The clip stops a stroke or glow from spilling into the neighbouring piece. cairo_clip
        // also consumes the rectangle, so the painter starts with an empty path, and the restore
        // undoes whatever colour, width or clip it leaves.
        cairo_rectangle(cr, p.x, p.y, p.w(), p.h());
        cairo_clip(cr);
        paint(cr, p);
        cairo_restore(cr);
    }
    return canvas;
}

// Passes tile centres, column by column. For the 3 x 3 piece at 32,32 the first is 48,48 and the
// next, one tile down, is 48,80.
void forEachTile(const Piece& p, const std::function<void(double cx, double cy)>& f) {
    for (int i = 0; i < p.cols; ++i)
        for (int j = 0; j < p.rows; ++j)
            f(p.x + i * T + T / 2, p.y + j * T + T / 2);
}

// A chunky slab: flat body, light top-left bevel, dark bottom-right bevel, dark outline. Every
// tile in the middle of a big slab is the same, so repeated centre cells join seamlessly.
void paintSlab(cairo_t* cr, double x, double y, double w, double h, const Color& fill, const Color& outline,
               double radius = 6) {
    draw::roundedRect(cr, x, y, w, h, radius);
    draw::color(cr, fill);
    // The path is kept so that the same shape can serve as the clip for the bevel strokes.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // cairo_clip_preserve leaves the body's path in place, so it is dropped before the bevel
    // shapes are built.
    cairo_new_path(cr);
    cairo_set_line_width(cr, 3);
    draw::roundedRect(cr, x + 2.5, y + 2.5, w - 2, h - 2, radius);
    draw::color(cr, fill.darker(0.3));
    cairo_stroke(cr);
    draw::roundedRect(cr, x + 0.5, y + 0.5, w - 2, h - 2, radius);
    draw::color(cr, fill.lighter(0.45));
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn after the clip is lifted, because this stroke straddles the slab's edge and reaches
    // 0.8 pixels beyond it. Callers that place a slab 1 pixel inside its tile keep that overhang
    // within the tile.
    draw::roundedRect(cr, x, y, w, h, radius);
    draw::color(cr, outline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// The hatched area starts 3 pixels inside the slab that was drawn with the same inset, which
// leaves the bevel clear. At inset 1 a single tile is hatched from 4 to 28.
void paintHatch(cairo_t* cr, const Piece& p, double inset, const Color& c) {
    cairo_save(cr);
    draw::roundedRect(cr, p.x + inset + 3, p.y + inset + 3, p.w() - 2 * inset - 6, p.h() - 2 * inset - 6, 3);
    cairo_clip(cr);
    // Lines climb at 45 degrees, moving right by the piece's height, so they must start that far
    // to the left to reach the top-left corner. The step of 8 divides a tile, so the pattern
    // repeats from one tile to the next.
    for (double d = -p.h(); d < p.w(); d += 8) {
        cairo_move_to(cr, p.x + d, p.y + p.h());
        cairo_line_to(cr, p.x + d + p.h(), p.y);
    }
    cairo_set_line_width(cr, 2.5);
    draw::color(cr, c);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Spikes along one side of a piece, two per tile, pointing outwards, `len` px long.
void paintSpikeRow(cairo_t* cr, const Piece& p, Side side, double len, const Color& metal) {
    bool horizontalRow = side == Side::Up || side == Side::Down;
    int count = (horizontalRow ? p.cols : p.rows) * 2;
    double step = T / 2;
    for (int i = 0; i < count; ++i) {
        // A spike takes 14 of its 16 pixels, leaving a 2-pixel gap: the first runs from 1 to 15
        // with its tip at 8.
        double a = i * step + 1, b = a + step - 2, mid = (a + b) / 2;
        double base, tip;
        // Lets one triangle serve all four sides: "along" runs with the row and "across" is an
        // absolute coordinate towards the tip.
        auto pt = [&](double along, double across) {
            if (horizontalRow)
                cairo_line_to(cr, p.x + along, across);
            else
                cairo_line_to(cr, across, p.y + along);
        };
        // Tips stop half a pixel inside the piece so the outline is not clipped away; bases lie
        // len + 1 pixels in, where the slab's edge is to meet them.
        switch (side) {
        case Side::Up:
            base = p.y + len + 1;
            tip = p.y + 0.5;
            break;
        case Side::Down:
            base = p.y + p.h() - len - 1;
            tip = p.y + p.h() - 0.5;
            break;
        case Side::Left:
            base = p.x + len + 1;
            tip = p.x + 0.5;
            break;
        default:
            base = p.x + p.w() - len - 1;
            tip = p.x + p.w() - 0.5;
            break;
        }
        // Without a fresh sub-path the first line would run from the previous triangle's start;
        // with no current point, cairo_line_to acts as a move.
        cairo_new_sub_path(cr);
        pt(a, base);
        pt(mid, tip);
        pt(b, base);
        cairo_close_path(cr);
    }
    // The triangles are gathered in one path and shaded over the whole piece's height, so a row on
    // the left or right side changes tone from top to bottom instead of spike by spike.
    draw::fillVertical(cr, metal.lighter(0.5), metal.darker(0.2), p.y, p.y + p.h());
    draw::color(cr, metal.darker(0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The recipe's own glyph colour wins. Otherwise the ink is a darker fill, which follows the
// palette for blocks made per letter.
Color glyphInk(const Spec& s) {
    return s.entry.has("glyphColor") ? s.entry.color("glyphColor") : s.fill.darker(0.38);
}

void paintBlock(cairo_t* cr, const Piece& p, const Spec& s) {
    bool spikes = s.entry.flag("spikes", false);
    // With spikes, the slab starts 6 pixels in. The spikes below are 5.5 long and have their bases
    // 6.5 pixels in, so the slab, painted later, covers the seam by half a pixel.
    double inset = spikes ? 6 : 1;
    if (spikes) {
        Color metal = Color::parse("#d8dee8");
        for (Side side : {Side::Up, Side::Down, Side::Left, Side::Right})
            paintSpikeRow(cr, p, side, 5.5, metal);
    }
    Color fill = s.fill;
    if (s.entry.has("glow")) { // a pressed draggable lights up
        // Covers the full piece beneath the slab, so with an opaque fill just the rim outside the
        // slab shows it.
        draw::roundedRect(cr, p.x, p.y, p.w(), p.h(), 8);
        draw::color(cr, s.entry.color("glow").withAlpha(0.7));
        cairo_fill(cr);
    }
    paintSlab(cr, p.x + inset, p.y + inset, p.w() - 2 * inset, p.h() - 2 * inset, fill, s.outline);
    if (s.entry.flag("hatch", false)) paintHatch(cr, p, inset, fill.darker(0.14));
    if (s.entry.flag("shine", false)) {
        forEachTile(p, [&](double cx, double cy) {
            cairo_move_to(cr, cx - 12, cy + 4);
            cairo_line_to(cr, cx - 4, cy - 12);
            cairo_set_line_width(cr, 3);
            draw::color(cr, {1, 1, 1, 0.55});
            cairo_stroke(cr);
        });
    }
    std::string glyph = s.entry.text("glyph", "none");
    forEachTile(p, [&](double cx, double cy) {
        // Spikes shrink a single tile's slab from 30 to 20 pixels, so its glyph shrinks too.
        double size = spikes ? 11 : 14;
        if (glyph == "gem") {
            paintGlyph(cr, glyph, cx, cy, 20, s.fill.lighter(0.35));
            // The colour letter's symbol sits on top of the gem, so it must be painted second. A
            // spec without a symbol gets the bare gem, as paintSymbol returns at once.
            paintSymbol(cr, s.symbol, cx, cy - 2, 8, s.fill.darker(0.25), s.outline);
        } else {
            paintGlyph(cr, glyph, cx, cy, size, glyphInk(s));
        }
    });
}

// The body is half transparent, so what lies behind a field shows through. Unlike in paintBlock,
// glyphs are turned to the spec's direction.
void paintField(cairo_t* cr, const Piece& p, const Spec& s) {
    draw::roundedRect(cr, p.x + 1.5, p.y + 1.5, p.w() - 3, p.h() - 3, 5);
    draw::color(cr, s.fill.withAlpha(0.5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    draw::color(cr, s.outline);
    cairo_stroke(cr);
    std::string glyph = s.entry.text("glyph", "none");
    forEachTile(p, [&](double cx, double cy) {
        if (glyph == "nectar") { // a glowing golden drop: the power-up
            // The glow reaches zero alpha at radius 15, just inside the tile's half width of 16,
            // so it ends without a visible cut. The context holds its own reference to the
            // pattern, which is why it can be destroyed after use.
            cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 2, cx, cy, 15);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.8, 0.95);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.2, 0);
            cairo_set_source(cr, glow);
            cairo_arc(cr, cx, cy, 15, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
            paintGlyph(cr, glyph, cx, cy, 18, Color::parse("#ffb000"), s.dir);
            draw::twinkle(cr, cx + 8, cy - 8, 3.5, {1, 1, 1, 1});
        } else {
            paintGlyph(cr, glyph, cx, cy, 16, s.outline, s.dir);
        }
    });
}

// A see-through curtain of light that only the character slips through. Everything inside repeats
// every tile, so the cut cells of a field of any size join into one sheet.
void paintMembrane(cairo_t* cr, const Piece& p, const Spec& s) {
    const Color glow = s.entry.color("glow", "#f6ffd8");
    const double inset = 2, radius = 8, band = 9;
    const double x = p.x + inset, y = p.y + inset, w = p.w() - 2 * inset, h = p.h() - 2 * inset;
    cairo_save(cr);
    draw::roundedRect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    draw::roundedRect(cr, x, y, w, h, radius);
    draw::color(cr, s.fill.withAlpha(0.3));
    cairo_fill(cr);
    // The film thickens towards its rim, like a soap bubble.
    const struct {
        // Ends of a gradient running from one edge inwards for `band` pixels; on a single tile at
        // 0,0 the left one fades from x = 2 to 11. Past its end a cairo gradient keeps the last
        // colour, here fully transparent, so painting the whole clip affects just the rim.
        double x0, y0, x1, y1;
    } rims[] = {
        {x, 0, x + band, 0}, {x + w, 0, x + w - band, 0}, {0, y, 0, y + band}, {0, y + h, 0, y + h - band}};
    for (const auto& rim : rims) {
        cairo_pattern_t* fade = cairo_pattern_create_linear(rim.x0, rim.y0, rim.x1, rim.y1);
        cairo_pattern_add_color_stop_rgba(fade, 0, glow.r, glow.g, glow.b, 0.55);
        cairo_pattern_add_color_stop_rgba(fade, 1, glow.r, glow.g, glow.b, 0);
        cairo_set_source(cr, fade);
        cairo_paint(cr);
        cairo_pattern_destroy(fade);
    }
    // Hanging strands that sway once a tile, and a diagonal shimmer: a curtain, not a wall.
    for (double sx = p.x + 4; sx < p.x + p.w(); sx += 8) {
        // One wave is exactly a tile long. The phase depends on the strand's place within its
        // tile, so the strands at 4, 12, 20 and 28 look the same in the next tile; using sx alone
        // would break the seam.
        cairo_move_to(cr, sx, p.y);
        for (double d = 0; d <= p.h(); d += 2)
            cairo_line_to(cr, sx + 1.6 * std::sin(d * 2 * M_PI / T + std::fmod(sx, T)), p.y + d);
    }
    cairo_set_line_width(cr, 1.1);
    draw::color(cr, glow.withAlpha(0.4));
    cairo_stroke(cr);
    for (double d = -p.h(); d < p.w(); d += T / 2) {
        cairo_move_to(cr, p.x + d, p.y + p.h());
        cairo_line_to(cr, p.x + d + p.h(), p.y);
    }
    cairo_set_line_width(cr, 3);
    draw::color(cr, glow.withAlpha(0.16));
    cairo_stroke(cr);
    // Lifts the clip first, since the rim strokes are centred on the membrane's edge and would
    // lose their outer half.
    cairo_restore(cr);
    // A broken dark rim says "passable" (its dash period divides a tile, so repeated cells keep the
    // rhythm); a light line inside it keeps the shape on dark skies.
    const double dash[] = {6, 2};
    cairo_set_dash(cr, dash, 2, 0);
    draw::roundedRect(cr, x, y, w, h, radius);
    cairo_set_line_width(cr, 2.4);
    draw::color(cr, s.outline.withAlpha(0.9));
    cairo_stroke(cr);
    // Dashing stays set on the context, so it has to be switched off for the inner line to be
    // solid. That line's radius shrinks by the same 1.8 as its inset, keeping the two corners
    // parallel.
    cairo_set_dash(cr, nullptr, 0, 0);
    draw::roundedRect(cr, x + 1.8, y + 1.8, w - 3.6, h - 3.6, radius - 1.8);
    cairo_set_line_width(cr, 1.2);
    draw::color(cr, glow.withAlpha(0.9));
    cairo_stroke(cr);
}

void paintSpikesBlock(cairo_t* cr, const Piece& p, const Spec& s) {
    const double len = 11;
    double bx = p.x + 1, by = p.y + 1, bw = p.w() - 2, bh = p.h() - 2;
    // Takes the spikes' length off the slab on their side. Pointing up, the slab starts 12 pixels
    // below the piece's top, which is exactly where paintSpikeRow puts the bases.
    switch (s.dir) {
    case Side::Up:
        by += len;
        bh -= len;
        break;
    case Side::Down:
        bh -= len;
        break;
    case Side::Left:
        bx += len;
        bw -= len;
        break;
    case Side::Right:
        bw -= len;
        break;
    }
    paintSpikeRow(cr, p, s.dir, len, Color::parse("#e6ebf2"));
    paintSlab(cr, bx, by, bw, bh, s.fill, s.outline, 4);
    forEachTile(p, [&](double cx, double cy) {
        // The stud moves 5 pixels away from the spikes, close to the middle of the shortened slab
        // on a single tile.
        draw::ellipse(cr, cx - sideDx(s.dir) * 5, cy - sideDy(s.dir) * 5, 2, 2);
        draw::color(cr, s.fill.darker(0.4));
        cairo_fill(cr);
    });
}

void paintDoor(cairo_t* cr, const Piece& p, const Spec& s) {
    paintSlab(cr, p.x + 1, p.y + 1, p.w() - 2, p.h() - 2, s.fill.darker(0.1), s.outline, 4);
    cairo_save(cr);
    // Keeps planks and bands 3 pixels inside the slab, so its outline and bevel stay visible.
    draw::roundedRect(cr, p.x + 4, p.y + 4, p.w() - 8, p.h() - 8, 2);
    cairo_clip(cr);
    for (double x = p.x + 8; x < p.x + p.w(); x += 8) { // planks
        cairo_move_to(cr, x, p.y);
        cairo_line_to(cr, x, p.y + p.h());
    }
    cairo_set_line_width(cr, 1);
    draw::color(cr, s.fill.darker(0.45).withAlpha(0.7));
    cairo_stroke(cr);
    for (double y = p.y + 7; y < p.y + p.h(); y += T) { // iron bands with studs
        // Bands and studs share one path and one fill, so the translucent colour does not double
        // where they overlap. A stud stands 1 pixel above and below its band, and there are two to
        // a tile, at 8 and 24.
        cairo_rectangle(cr, p.x, y, p.w(), 4);
        for (double x = p.x + 8; x < p.x + p.w(); x += 16)
            cairo_rectangle(cr, x - 1, y - 1, 2, 6);
    }
    draw::color(cr, Color::parse("#3a3f4c").withAlpha(0.85));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A strip along the direction's axis: base plate, steel shaft, striped head at the far end.
void paintPiston(cairo_t* cr, const Piece& p, const Spec& s) {
    Color head = s.entry.color("head", "#e8483a");
    bool vertical = s.dir == Side::Up || s.dir == Side::Down;
    // Swapped for sideways pistons, so the code below can draw an upright shape. A 3 x 1 piece
    // pointing right is drawn 32 wide and 96 tall, then turned.
    double along = vertical ? p.h() : p.w(), across = vertical ? p.w() : p.h();
    // Work in a frame where the piston points up; the base is at the bottom.
    cairo_save(cr);
    cairo_translate(cr, p.x + p.w() / 2, p.y + p.h() / 2);
    // A step in Side is one quarter turn, clockwise in cairo's y-down space, so the enum's values
    // must follow each other clockwise. paintLaser and paintGlove rely on the same order.
    cairo_rotate(cr, (int(s.dir) - int(Side::Up)) * M_PI / 2);
    double top = -along / 2, bottom = along / 2, left = -across / 2;
    double shaftInset = across > T ? 9 : 8;
    // The shaft's ends tuck under the head and base, which are painted later. On a single tile it
    // runs from -8 to 10, while the head covers -15 to -5 and the base 8 to 15.
    cairo_rectangle(cr, left + shaftInset, top + 8, across - 2 * shaftInset, along - 14);
    cairo_pattern_t* steel = cairo_pattern_create_linear(left + shaftInset, 0, left + across - shaftInset, 0);
    cairo_pattern_add_color_stop_rgba(steel, 0, s.fill.darker(0.2).r, s.fill.darker(0.2).g,
                                      s.fill.darker(0.2).b, 1);
    cairo_pattern_add_color_stop_rgba(steel, 0.35, s.fill.lighter(0.55).r, s.fill.lighter(0.55).g,
                                      s.fill.lighter(0.55).b, 1);
    cairo_pattern_add_color_stop_rgba(steel, 1, s.fill.darker(0.35).r, s.fill.darker(0.35).g,
                                      s.fill.darker(0.35).b, 1);
    cairo_set_source(cr, steel);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(steel);
    draw::color(cr, s.outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    paintSlab(cr, left + 2, bottom - 8, across - 4, 7, s.fill.darker(0.15), s.outline, 2); // base
    paintSlab(cr, left + 1, top + 1, across - 2, 10, head, s.outline, 3);                  // head
    cairo_save(cr); // hazard stripes across the head
    cairo_rectangle(cr, left + 3, top + 4, across - 6, 4);
    cairo_clip(cr);
    // A stripe is 4 pixels wide and the step is 8, so yellow and head colour alternate evenly.
    // Starting 8 pixels early lets a slanted stripe enter at the left end.
    for (double d = left - 8; d < left + across; d += 8) {
        cairo_move_to(cr, d, top + 8);
        cairo_line_to(cr, d + 4, top + 4);
        cairo_line_to(cr, d + 8, top + 4);
        cairo_line_to(cr, d + 4, top + 8);
        cairo_close_path(cr);
    }
    draw::color(cr, Color::parse("#ffd23a"));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

// The arrow is painted 8 pixels from the tile's centre towards the direction, over the weight, and
// repeats in each tile of a larger piece.
void paintWeighted(cairo_t* cr, const Piece& p, const Spec& s) {
    paintSlab(cr, p.x + 1, p.y + 1, p.w() - 2, p.h() - 2, s.fill, s.outline);
    forEachTile(p, [&](double cx, double cy) {
        cairo_move_to(cr, cx - 6, cy + 6); // a weight
        cairo_line_to(cr, cx - 4, cy - 2);
        cairo_line_to(cr, cx + 4, cy - 2);
        cairo_line_to(cr, cx + 6, cy + 6);
        cairo_close_path(cr);
        draw::ellipse(cr, cx, cy - 4, 2.5, 2.2);
        draw::color(cr, s.fill.darker(0.45));
        cairo_fill(cr);
        paintGlyph(cr, "arrow", cx + sideDx(s.dir) * 8, cy + sideDy(s.dir) * 8, 8, s.fill.lighter(0.5),
                   s.dir);
    });
}

// True when the piece is a one-tile-wide strip lying along the direction's axis (or a single tile);
// beams and arms only ever use those pieces of their templates, the rest stays empty.
bool stripAlong(const Piece& p, Side dir) {
    bool vertical = dir == Side::Up || dir == Side::Down;
    // The 3 x 3 piece fails for every direction. For Right, the single tile and the 3 x 1 row
    // pass.
    return (p.cols == 1 && p.rows == 1) || (vertical ? p.cols == 1 : p.rows == 1);
}

// Centre of tile `i` of a strip counted from the end the direction starts at.
void stripTile(const Piece& p, Side dir, int i, double& cx, double& cy) {
    // Needs a piece that passed stripAlong, because on a 3 x 3 piece both coordinates would move.
    // For Up on a three-tile column, i = 0 gives the bottom tile and i = 2 the top one; for Down
    // it is the reverse.
    int tiles = std::max(p.cols, p.rows);
    int at = (dir == Side::Up || dir == Side::Left) ? tiles - 1 - i : i;
    cx = p.x + (p.cols > 1 ? at * T : 0) + T / 2;
    cy = p.y + (p.rows > 1 ? at * T : 0) + T / 2;
}

// The emitter sits on the first tile against the beam's direction; the beam runs on from it.
void paintLaser(cairo_t* cr, const Piece& p, const Spec& s) {
    if (!stripAlong(p, s.dir)) return;
    Color beam = s.entry.color("beam", "#ff3355");
    int tiles = std::max(p.cols, p.rows);
    // Each tile is drawn in its own frame, centred and turned. A single tile has just i = 0, so it
    // shows the emitter without a beam.
    for (int i = tiles - 1; i >= 0; --i) {
        double cx, cy;
        stripTile(p, s.dir, i, cx, cy);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, (int(s.dir) - int(Side::Down)) * M_PI / 2); // now the beam runs down
        if (i == 0) {
            paintSlab(cr, -13, -14, 26, 22, s.fill, s.outline, 5);
            draw::ellipse(cr, 0, 8, 6, 4);
            draw::fillAndStroke(cr, beam.lighter(0.4), s.outline, 1.2);
            draw::ellipse(cr, 0, 8, 2.5, 2);
            draw::color(cr, {1, 1, 1, 1});
            cairo_fill(cr);
        } else {
            bool end = i == tiles - 1;
            // The last tile's beam ends 6 pixels past its centre, leaving room for the sparkle;
            // the others run to the tile's edge so that they join.
            double bottom = end ? 6 : T / 2;
            // Widest first, so the faint halo, the beam and its pale core end up stacked in that
            // order.
            for (auto [width, colour] : {std::pair{12.0, beam.withAlpha(0.35)}, std::pair{6.0, beam},
                                         std::pair{2.0, Color{1, 0.9, 0.92, 1}}}) {
                cairo_rectangle(cr, -width / 2, -T / 2, width, bottom + T / 2);
                draw::color(cr, colour);
                cairo_fill(cr);
            }
            if (end) draw::twinkle(cr, 0, bottom, 6, {1, 0.85, 0.9, 1});
        }
        cairo_restore(cr);
    }
}

// The hand is drawn facing up around 0,0 and turned towards its side, so one set of coordinates
// serves all directions.
void paintGlove(cairo_t* cr, double cx, double cy, Side towards, bool open, const Color& glove,
                const Color& line) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, (int(towards) - int(Side::Up)) * M_PI / 2);
    if (open) { // an open hand, fingers forward
        for (int f = -1; f <= 1; ++f) {
            draw::roundedRect(cr, f * 4.5 - 2, -12, 4, 9, 2);
            draw::fillAndStroke(cr, glove, line, 1.1);
        }
        draw::roundedRect(cr, -8, -6, 16, 13, 5);
    } else {
        draw::roundedRect(cr, -9, -11, 18, 18, 7);
    }
    // Paints whichever shape the branch left as the path, the palm or the fist. The palm comes
    // after the fingers and hides their lower 3 pixels.
    draw::fillAndStroke(cr, glove, line, 1.4);
    draw::ellipse(cr, -3, -5, 3, 2);
    draw::color(cr, {1, 1, 1, 0.5});
    cairo_fill(cr);
    cairo_restore(cr);
}

// The fixed box is the tile against the punch's direction; the spring arm runs to the glove.
void paintPuncher(cairo_t* cr, const Piece& p, const Spec& s) {
    if (!stripAlong(p, s.dir)) return;
    Color glove = s.entry.color("glove", "#e8483a");
    bool open = s.entry.flag("open", true);
    int tiles = std::max(p.cols, p.rows);
    double bx, by, gx, gy;
    // Tile 0 holds the box and the last tile the glove; on a single tile both are the same point.
    stripTile(p, s.dir, 0, bx, by);
    stripTile(p, s.dir, tiles - 1, gx, gy);
    if (tiles > 1) { // accordion arm from the box to the glove
        bool alongX = s.dir == Side::Left || s.dir == Side::Right;
        cairo_move_to(cr, bx, by);
        // Four points per tile, swinging 6 pixels to either side of the line between the centres.
        // Three tiles give 12 points over 64 pixels.
        int zigs = tiles * 4;
        for (int k = 1; k <= zigs; ++k) {
            double t = double(k) / zigs, side = k % 2 ? 6 : -6;
            cairo_line_to(cr, bx + (gx - bx) * t + (alongX ? 0 : side),
                          by + (gy - by) * t + (alongX ? side : 0));
        }
        cairo_set_line_width(cr, 4);
        draw::color(cr, s.outline);
        // The same path is stroked twice, 4 pixels dark and then 2 pixels light, which leaves a
        // 1-pixel dark edge on both sides of the arm.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2);
        draw::color(cr, Color::parse("#d8dee8"));
        cairo_stroke(cr);
    }
    // Painted over the arm to hide where it starts at the box's centre. The glove follows, as it
    // has to lie on top of both.
    paintSlab(cr, bx - 15, by - 15, 30, 30, s.fill, s.outline, 5);
    // With no arm to part them, the glove is nudged 3 pixels in the punch's direction.
    double shift = tiles == 1 ? 3 : 0;
    paintGlove(cr, gx + sideDx(s.dir) * shift, gy + sideDy(s.dir) * shift, s.dir, open, glove, s.outline);
}

// Four frames of a belt; frame k lies in row k-1 (horizontal belts) or column k-1 (vertical).
std::shared_ptr<Canvas> conveyorTemplate(const Spec& s) {
    auto canvas = std::make_shared<Canvas>(128, 128);
    cairo_t* cr = canvas->cr();
    bool vertical = s.dir == Side::Up || s.dir == Side::Down;
    Color stripe = s.entry.color("stripe", "#ffcc33");
    for (int k = 0; k < 4; ++k) {
        // Pieces of frame k: single tile, then a three-tile strip (start, middle, end).
        for (int strip = 0; strip < 2; ++strip) {
            // A frame fills a whole row or column of the canvas: one tile for the single belt,
            // then three for the strip. A Right belt's frame 2 has its single tile at 0,32 and its
            // strip from 32,32.
            int tiles = strip == 0 ? 1 : 3;
            double x = vertical ? k * T : (strip == 0 ? 0 : T), y = vertical ? (strip == 0 ? 0 : T) : k * T;
            double w = vertical ? T : tiles * T, h = vertical ? tiles * T : T;
            cairo_save(cr);
            cairo_rectangle(cr, x, y, w, h);
            cairo_clip(cr);
            paintSlab(cr, x + 1, y + 3, w - 2, h - 6, s.fill, s.outline, 10);
            if (vertical) paintSlab(cr, x + 3, y + 1, w - 6, h - 2, s.fill, s.outline, 10);
            // Chevrons marching along the direction, a quarter of their spacing per frame.
            double phase = k * 4;
            double length = vertical ? h : w;
            // Chevrons stand 16 pixels apart and shift 4 per frame, so after four frames the
            // picture repeats without a jump. The spare ones beyond both ends move into view as
            // the phase grows, and the clip trims them.
            for (double d = -16; d < length + 16; d += 16) {
                double at = d + phase * (s.dir == Side::Down || s.dir == Side::Right ? 1 : -1);
                double cx = vertical ? x + w / 2 : x + at, cy = vertical ? y + at : y + h / 2;
                paintGlyph(cr, "chevron", cx, cy, 12, stripe, s.dir);
            }
            cairo_restore(cr);
        }
    }
    return canvas;
}

// An entry without a kind is a block. Conveyors leave early because their canvas holds frames, not
// the four pieces. An unknown kind throws on the first piece, so no template is returned for it.
std::shared_ptr<Canvas> drawTemplate(const Spec& s) {
    std::string kind = s.entry.text("kind", "block");
    if (kind == "conveyor") return conveyorTemplate(s);
    return templateOf([&](cairo_t* cr, const Piece& p) {
        if (kind == "block")
            paintBlock(cr, p, s);
        else if (kind == "field")
            paintField(cr, p, s);
        else if (kind == "membrane")
            paintMembrane(cr, p, s);
        else if (kind == "spikes")
            paintSpikesBlock(cr, p, s);
        else if (kind == "door")
            paintDoor(cr, p, s);
        else if (kind == "piston")
            paintPiston(cr, p, s);
        else if (kind == "weighted")
            paintWeighted(cr, p, s);
        else if (kind == "laser")
            paintLaser(cr, p, s);
        else if (kind == "puncher")
            paintPuncher(cr, p, s);
        else
            throw std::runtime_error("unknown block kind " + kind);
    });
}

// A 32-pixel badge for a lettered door. The gold disc of radius 13 is covered by one of 10.5,
// which leaves a ring; the symbol goes in the upper half and the keyhole in the lower.
std::shared_ptr<Canvas> doorGlyph(const Spec& s) {
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    draw::ellipse(cr, 16, 16, 13, 13);
    draw::fillAndStroke(cr, Color::parse("#f2d27a"), s.outline, 1.6);
    draw::ellipse(cr, 16, 16, 10.5, 10.5);
    draw::color(cr, s.fill.lighter(0.15));
    cairo_fill(cr);
    paintSymbol(cr, s.symbol, 16, 11.5, 8, s.fill.lighter(0.6), s.outline);
    cairo_move_to(cr, 16, 16); // keyhole
    cairo_line_to(cr, 18.5, 25);
    cairo_line_to(cr, 13.5, 25);
    cairo_close_path(cr);
    draw::ellipse(cr, 16, 17.5, 2.8, 2.8);
    draw::color(cr, Color::parse("#20141a"));
    cairo_fill(cr);
    return canvas;
}

// Sets what an entry alone decides. Symbol and direction keep their defaults until blockTemplates
// sets them, and a missing outline is derived from the fill.
Spec specOf(const RecipeEntry& entry) {
    Spec s;
    s.entry = entry;
    s.fill = entry.color("fill", "#888888");
    s.outline = entry.has("outline") ? entry.color("outline") : s.fill.darker(0.62);
    return s;
}

} // namespace

// An empty symbol draws nothing. cairo_save does not cover the current path, so a path left by the
// caller is dropped here, or it would be painted along with the symbol.
void paintSymbol(cairo_t* cr, const std::string& symbol, double cx, double cy, double size, const Color& fill,
                 const Color& line) {
    if (symbol.empty()) return;
    cairo_save(cr);
    cairo_new_path(cr);
    symbolPath(cr, symbol, cx, cy, size);
    draw::fillAndStroke(cr, fill, line, 1.2);
    cairo_restore(cr);
}

FrameList blockTemplates(const RecipeBook& blocks, const RecipeBook& palette) {
    FrameList frames;
    // FourDir goes first wherever it stands in the book; the loop skips it so that it is not added
    // twice.
    frames.push_back({"FourDir", drawTemplate(specOf(blocks.entry("FourDir")))});
    for (const auto& [name, entry] : blocks.entries()) {
        if (name == "FourDir") continue;
        // Tested before perDirection, so an entry with both flags is made per letter and keeps the
        // direction Up.
        if (entry.flag("perLetter", false)) {
            std::vector<std::string> letters = {"A", "B", "C", "D", "E", "F"};
            // The empty letter adds no suffix, so the plain look takes the entry's bare name and
            // comes before A. It gets its colours from the palette's "plain" entry.
            if (entry.flag("plain", false)) letters.insert(letters.begin(), "");
            for (const std::string& letter : letters) {
                const RecipeEntry& colours = palette.entry(letter.empty() ? "plain" : letter);
                Spec s = specOf(entry);
                s.fill = colours.color("color", "#888888");
                // Derived again from the palette colour, as specOf worked from the entry's own
                // fill. An outline given in a perLetter entry therefore has no effect.
                s.outline = s.fill.darker(0.62);
                s.symbol = colours.text("symbol", "");
                frames.push_back({name + letter, drawTemplate(s)});
                // A door's badge directly follows its template, so with the plain look included a
                // door entry yields 14 frames.
                if (entry.text("kind", "") == "door")
                    frames.push_back({name + letter + "_glyph", doorGlyph(s)});
            }
        } else if (entry.flag("perDirection", false)) {
            for (const Direction& d : DIRECTIONS) {
                Spec s = specOf(entry);
                s.dir = d.side;
                frames.push_back({name + d.word, drawTemplate(s)});
            }
        } else {
            frames.push_back({name, drawTemplate(specOf(entry))});
        }
    }
    return frames;
}

} // namespace spriteart
