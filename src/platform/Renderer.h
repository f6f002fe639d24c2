#pragma once

#include "platform/BitmapData.h"
#include "platform/DisplayState.h"
#include "platform/DrawList.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "platform/ScaledBlend.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

class DisplayObject;

// Draws a display tree with SDL_RenderGeometry: every bitmap is a textured quad through its node's full
// transform, vector shapes are coloured triangles.
//
// Colour: alpha and colour multipliers up to 1 ride on the vertex colour; a colour transform with offsets
// (a tint) or multipliers above 1 is baked into a copy of the image, kept while it is in use. Scroll
// rectangles clip with the renderer's clip rectangle while the node is not turned by other than quarter
// turns; otherwise, and for nodes with filters or cacheAsBitmap, the subtree is drawn into an image of
// its own (in the node's coordinates), filtered on the CPU and kept until the subtree's state changes.
//
// Textures are made per BitmapData on first use, uploaded again only when its version() changes, and
// released once the BitmapData is gone. An image without transparency gets a texture without alpha, which
// SDL's software renderer copies and fades several times faster; a big scaled quad that stays in place is
// scaled once and copied while it stays. A big one without transparency, scaled smoothly or faded, is
// drawn upright by our own loop on several cores instead, as big turned quads are. With the software
// renderer a big image's texture is a second copy of its pixels: once the image has gone undrawn for a
// while, or is drawn only through its scaled copy or as a layer, the texture goes and is made again when
// it is next needed. A big image with transparency scaled to nearest pixels (a level zooming in) is
// blended straight into the target by our own loop on several cores, with SDL's own arithmetic, while it
// fades (so its fade needs no copy of the image) and at full alpha until a scaled copy is kept.
//
// A frame is queued first and drawn at its end. What it begins with, drawn just as in the frame before
// (the backdrop, a level's art, anything that stands still), is composed once into a picture of the
// target's size; later frames copy that picture and draw only what follows it. A change inside it
// composes it again, up to the change; once more of the frame has stood still for a while, the
// picture grows to take it in. A frame that goes on changing in a few small areas only (animation
// frames, a counter) is composed whole, and later frames mend the picture in those areas and copy it.
class Renderer {
public:
    // Draws into a window's renderer, which the caller keeps and presents.
    explicit Renderer(SDL_Renderer* target);
    // A software renderer drawing into an image of its own; no window needed. nullptr on failure.
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target to `background` (0xAARRGGBB) and draws the tree, through `view` (stage to target
    // pixels) after the root's own parents.
    void render(const DisplayObject& root, uint32_t background, const Matrix& view = {});
    // What the target holds now, straight alpha.
    std::shared_ptr<BitmapData> readPixels();

    struct Stats {
        int textureUploads = 0;   // images sent to textures (first use or new version)
        int offscreenRenders = 0; // subtrees drawn into images of their own (filters, cache, clipping)
        int colourBakes = 0;      // images copied with a colour transform baked in
        int compositions = 0;     // frames whose unchanged beginning was composed into one picture
        int compositeFrames = 0;  // frames that began with that picture
        int turnedImages = 0;     // turned quads drawn upright into images of their own (software)
        int turnedLayers = 0;     // big turned quads drawn upright, as far as they show (software)
        int scaledCopies = 0;     // big scaled quads that stood still, scaled once into images of their own
        int texturesLetGo = 0;    // big images' textures let go while the images stayed (software)
        int mendedFrames = 0;     // frames drawn by mending the composed picture only where they changed
        int scaledBlends = 0;     // faded scaled quads blended into the target by our own loop (software)
        int fadedBlends = 0;      // faded opaque copies and fills blended into it likewise (software)
    };
    const Stats& stats() const { return _stats; }
    size_t textureCount() const { return _textures.size(); }
    // The pixel bytes all textures hold: images', copies, layers and the composed picture.
    size_t textureBytes() const;
    // Frames a big image's texture stays unused before it goes (software renderer).
    static constexpr uint64_t IDLE_TEXTURE_FRAMES = 30;

    // A picture without transparency is about to cover the target, faded (a backdrop fading in): the
    // layer it is drawn into is made on the frame after this one, while frames have time, rather than on
    // the one that first shows it. Let go if no such picture comes within SPARE_LAYER_FRAMES. An opaque
    // layer of the target's size that goes unused is kept as such a spare as well, one at most.
    void prepareOpaqueLayer();
    static constexpr uint64_t SPARE_LAYER_FRAMES = 120;
    // That picture, known now, will show soon scaled upright through `toStage` (its pixels to the stage's
    // coordinates, as its concatenatedMatrix() will be; the frame's view follows): it is drawn into its
    // layer on the first frame after this one that makes no layer itself (the layer is made on one before
    // when no spare is kept) and kept for the frame that shows it, which then only copies it. Let go if
    // that frame does not come within SPARE_LAYER_FRAMES. A newer call replaces one not drawn yet.
    // The drawing runs on a worker from the end of that frame's render() until the frame that shows the
    // picture or lets its layer go, or finishDrawingAhead(): the image's pixels must not change, nor the
    // image be disposed, before then.
    void drawAhead(const std::shared_ptr<BitmapData>& image, const Matrix& toStage, bool smoothing);
    // Waits for a picture being drawn ahead, if there is one.
    void finishDrawingAhead();

    // For display objects drawing their content (see DisplayObject::_drawContent).
    void drawObject(const DisplayObject& node, const Matrix& parentToTarget,
                    const ColorTransform& parentColor);
    // The `source` part of the image drawn over `dest` (node coordinates), through `toTarget`.
    void drawBitmap(const std::shared_ptr<BitmapData>& image, const Rectangle& source, const Rectangle& dest,
                    const Matrix& toTarget, const ColorTransform& color, bool smoothing);
    void drawTriangles(const std::vector<Graphics::Vertex>& triangles, const Matrix& toTarget,
                       const ColorTransform& color);

private:
    struct Texture {
        std::weak_ptr<BitmapData> image;
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool opaque = false;        // every pixel opaque: a texture without alpha
        uint64_t opaqueVersion = 0; // the image's version `opaque` was found for
        uint64_t lastUsed = 0;      // the frame that last drew from it
    };
    struct Bake {
        std::weak_ptr<BitmapData> source;
        uint64_t version = 0;
        ColorTransform color;
        std::shared_ptr<BitmapData> image;
        uint64_t lastFrame = 0;
    };
    using Clip = DrawList::Clip;
    // A quad the software renderer draws upright by our own loop: the part of an image it shows, and
    // where that part's corners land on the target (top left, top right, bottom right, bottom left).
    struct UprightQuad {
        std::weak_ptr<BitmapData> source;
        uint64_t version = 0;
        Rectangle sourceRect;
        float xs[4] = {}, ys[4] = {};
        bool smoothing = false;
        bool shows(const UprightQuad& other) const;
    };
    // A small one, drawn whole into an image of its own, kept while it stays as it is.
    struct Turned {
        UprightQuad quad;
        std::shared_ptr<BitmapData> image;
        int x0 = 0, y0 = 0;
        uint64_t lastFrame = 0;
        bool pending = false; // its image waits to be drawn with the frame's other turned pictures
    };
    struct PendingTurned {
        Turned* turned;
        std::shared_ptr<BitmapData> source;
        SDL_Texture* queuedAs; // the texture its batches name
    };
    // A quad drawn upright into rows `stride` pixels apart that hold its box (`width` x `height`),
    // writing its pixels rather than blending them: the rows are transparent where it lands (cleared
    // first if asked), or the image is opaque.
    struct UprightDrawing {
        const BitmapData* part;               // the part of the image the quad shows
        std::shared_ptr<BitmapData> partCopy; // holding it, when the quad shows less than the whole image
        Matrix toBox;
        uint32_t* pixels;
        int stride, width, height;
        bool smoothing, clearsFirst;
    };
    // A big one, drawn only as far as it shows: into a streaming texture of the target's size, at the
    // place it takes on the target, and copied band by band, each band no wider than the quad across it.
    struct TurnedLayer {
        UprightQuad quad;
        Clip box{0, 0, 0, 0};           // where it shows
        std::vector<Clip> bands;        // rows the quad crosses, as far as it reaches across them
        std::vector<Clip> pieces;       // the parts of them that show anything
        std::vector<Clip> opaquePieces; // those of them that show only opaque pixels
        Texture texture;
        uint64_t lastFrame = 0;
        // Unused, yet kept up to this frame: a spare the next layer takes, or a picture drawn ahead of the
        // frame that shows it (`drawnAhead`), which no other picture takes.
        uint64_t keptUntil = 0;
        bool drawnAhead = false;
    };
    // A picture to draw ahead of the frame that shows it (see drawAhead).
    struct Ahead {
        std::weak_ptr<BitmapData> image;
        Matrix toStage;
        bool smoothing = false;
        uint64_t after = 0; // the frame after which it is drawn
    };
    static constexpr size_t QUAD = DrawList::QUAD;
    // A big scaled quad of the software renderer that stays as it is (faded or not): scaled once, into a
    // texture of its visible part, and copied from then on.
    struct Scaled {
        uint64_t serial = 0, version = 0; // of the image's texture
        bool smoothing = false;
        DrawList::Vertex corners[3]; // the first triangle's; their colour does not count
        DrawList::Clip visible;
        SDL_Texture* texture = nullptr; // made when it is drawn faded, or again as it was
        uint64_t copySerial = 0;        // of `texture`, as batches name it
        uint64_t lastPlayed = 0;
    };
    // An opaque square of one colour that faded rectangles of it are copied from.
    struct SolidTile {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
    };
    struct Cached {
        std::weak_ptr<const DisplayObject> node;
        DisplayState state;
        std::shared_ptr<BitmapData> image; // nullptr: nothing to draw
        double originX = 0, originY = 0;
        uint64_t lastFrame = 0;
    };
    // Where a frame lands: the composed picture stands for its beginning only on the same target.
    struct TargetShape {
        int width = 0, height = 0; // pixels
        float scaleX = 1, scaleY = 1;
        int viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
        uint32_t background = 0;
        bool operator==(const TargetShape&) const = default;
    };
    struct Composite {
        SDL_Texture* texture = nullptr;
        TargetShape shape;
        DrawList drawn; // the beginning of the frame it holds
        DrawList::Position growTo;
        int steadyFrames = 0;   // frames that kept more than `drawn` the same as the one before
        int mendableFrames = 0; // frames in a row that changed only in a few small areas
    };

    Renderer(SDL_Renderer* target, SDL_Surface* ownedSurface);
    // The image's entry, what its texture is to be, with or without the texture itself.
    Texture& _textureEntry(const std::shared_ptr<BitmapData>& image);
    // The entry with its texture made and holding the image's pixels (or taken to hold them, unless
    // `uploads`, for pixels still to come); nullptr when SDL cannot make it.
    Texture* _texture(const std::shared_ptr<BitmapData>& image, bool uploads = true);
    // Whether every pixel of the image is opaque, looked at once per version.
    bool _opaque(const std::shared_ptr<BitmapData>& image);
    const std::shared_ptr<BitmapData>& _baked(const std::shared_ptr<BitmapData>& image,
                                              const ColorTransform& color);
    // The quad drawn upright into rows `stride` pixels apart that hold the target's `box`.
    static UprightDrawing _uprightDrawing(const UprightQuad& quad, const BitmapData& image, uint32_t* pixels,
                                          int stride, const Clip& box, bool clearsFirst);
    static void _drawUpright(const std::vector<UprightDrawing>& drawings);
    static void _drawUpright(const UprightQuad& quad, const BitmapData& image, uint32_t* pixels, int stride,
                             const Clip& box, bool clearsFirst);
    const Turned* _turned(const UprightQuad& quad, const std::shared_ptr<BitmapData>& image,
                          const Clip& bounds);
    // Draws the turned pictures the queued frame waits for, and fills their textures.
    void _drawPendingTurned();
    // Whether a big upright quad that is scaled is drawn as a layer of its own.
    bool _drawsScaledLayer(const UprightQuad& quad, const Clip& bounds, uint8_t alpha);
    // Where a big quad of these bounds shows, within the clip.
    Clip _layerBox(const Clip& bounds) const;
    // Whether a layer drawn in the frame before holds this quad as it shows now.
    bool _keepsLayer(const UprightQuad& quad, const Clip& bounds) const;
    // `opaque`: the quad covers its box with the image's opaque pixels, so the layer needs no alpha.
    // A streaming texture for a layer at least the target's size; false when SDL could not make it.
    bool _makeLayerTexture(Texture& texture, int width, int height, bool opaque);
    void _makeSpareLayer();
    // Whether a spare layer of the target's size without alpha is kept.
    bool _hasSpareLayer() const;
    // Whether a layer's texture would do as the spare: without alpha, and covering the target.
    bool _sparesWell(const Texture& texture) const;
    // Makes one unless one is kept; false when SDL could not make it.
    bool _keepSpareLayer();
    const TurnedLayer* _turnedLayer(const UprightQuad& quad, const BitmapData& image, const Clip& bounds,
                                    bool opaque);
    // A layer this frame has not drawn from, with a texture that holds `box`; nullptr when SDL cannot
    // make one.
    TurnedLayer* _freeLayer(const Clip& box, bool opaque);
    // Draws the quad into the layer, where it shows within `box`; false when its texture cannot be written.
    bool _drawLayer(TurnedLayer& layer, const UprightQuad& quad, const BitmapData& image, const Clip& box,
                    bool opaque);
    // Notes what the layer holds now (and, without alpha, that the whole box shows).
    void _layerDrawn(TurnedLayer& layer, const UprightQuad& quad, const Clip& box);
    void _drawAhead(const Matrix& view);
    // Queues the parts of the layer that show anything, in the given vertex colour, those that show only
    // opaque pixels in a batch of their own.
    void _queuePieces(const TurnedLayer& layer, bool smoothing, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void _drawCached(const DisplayObject& node, const Matrix& parentToTarget, const ColorTransform& color);
    std::shared_ptr<BitmapData> _renderOffscreen(int width, int height, const DisplayObject& node,
                                                 const Matrix& contentToImage,
                                                 const std::optional<Clip>& clip);
    void _drawClipped(const DisplayObject& node, const Matrix& frameToTarget, const Matrix& contentToTarget,
                      const ColorTransform& color);
    void _setClip(const std::optional<Clip>& clip);
    // Where drawing under `clip` can land: the clip, or without one the whole target.
    Clip _drawArea(const std::optional<Clip>& clip) const {
        return clip ? *clip : Clip{0, 0, _targetWidth, _targetHeight};
    }
    bool _visible(const float (&xs)[4], const float (&ys)[4]) const;
    // How many target pixels the quad's bounds cover within the clip.
    double _visiblePixels(const float (&xs)[4], const float (&ys)[4]) const;
    // A batch that fades its texels holds one quad.
    void _batch(const Texture* texture, bool smoothing, bool opaqueTexels = false, bool fadesTexels = false);
    void _flush();
    void _applyClip(const std::optional<Clip>& clip);
    TargetShape _targetShape(uint32_t background) const;
    void _present(const TargetShape& shape);
    // Fills the whole target with the draw colour, clip or not.
    void _clear();
    bool _compose(const TargetShape& shape, DrawList::Position upTo);
    // Copies the composed picture, then draws the frame from `composed` on.
    void _showComposite(const TargetShape& shape, DrawList::Position composed);
    // The areas where the queued frame differs from `before`, to draw again in a picture of it; nullopt
    // when that would not pay.
    std::optional<std::vector<Clip>> _mendingAreas(const DrawList& before, const TargetShape& shape);
    // Whether SDL draws the quad as a scaled or mirrored rectangle, whose pixels a clip changes.
    bool _clipChangesPixels(const DrawList::Batch& batch, const DrawList::Vertex* quad);
    // Draws the queued frame again over the composed picture, in the areas only.
    void _mend(const std::vector<Clip>& areas);
    // Draws the list from `from` on; within `area` only when one is given.
    void _play(const DrawList& list, DrawList::Position from, const std::optional<Clip>& area = std::nullopt);
    void _drawBatch(const DrawList::Batch& batch, const DrawList::Vertex* vertices, size_t count);
    // The quad a batch draws as a key of _scaledQuads, if it is one to keep a scaled copy of.
    std::optional<Scaled> _scaledQuad(const DrawList::Batch& batch, const DrawList::Vertex* vertices) const;
    std::optional<Scaled> _scaledQuad(const DrawList::Batch& batch, const DrawList::Vertex* vertices,
                                      int textureWidth, int textureHeight) const;
    // Queues the kept copy of a big scaled quad in its place, if there is one: the image's own texture
    // is then not needed. False when there is none.
    bool _queueScaledCopy(const Texture& source, uint64_t version, bool smoothing,
                          const DrawList::Vertex (&corners)[4]);
    // The copy's quad, its own size, in the quad's colour.
    static void _uprightCopyQuad(const Scaled& copy, const DrawList::Vertex& colour,
                                 DrawList::Vertex (&upright)[QUAD]);
    std::vector<Scaled>::iterator _findScaled(const Scaled& quad);
    void _keepScaledCopies();
    // The copy to draw instead of a big scaled quad (as `upright`, a quad of its size), or nullptr.
    SDL_Texture* _scaledCopy(const DrawList::Batch& batch, const DrawList::Vertex* vertices,
                             DrawList::Vertex (&upright)[QUAD]);
    // Whether a faded scaled quad of an image with transparency is queued for our own loop to draw, its
    // fade folded into the texels.
    bool _foldsFade(bool scaled, bool smoothing, uint8_t r, uint8_t g, uint8_t b) const;
    // Draws the quad of a batch that fades its texels: into the target by our own loop where it can,
    // elsewhere by SDL through a copy of the image with the fade baked in.
    void _drawFadedTexels(const DrawList::Batch& batch, const DrawList::Vertex* quad);
    // Draws a big scaled quad of an image with transparency at full alpha, one SDL would scale itself,
    // by our own loop where it can.
    bool _blendsUnfaded(const DrawList::Batch& batch, const DrawList::Vertex* quad);
    bool _blendIntoTarget(const BitmapData& image, const DrawList::Vertex* quad);
    // Runs `draw` on the target surface where SDL would draw, clipped as SDL clips, when our loop can
    // draw there as SDL does; false when it cannot or `draw` returns false.
    bool _intoTarget(const std::function<bool(const scaledblend::Target&, const SDL_Rect& viewport)>& draw);
    // The texels and the target's pixels SDL copies an upright quad between.
    static scaledblend::Rect _copiedFrom(const DrawList::Vertex* quad, int textureWidth, int textureHeight);
    static scaledblend::Rect _copiedTo(const DrawList::Vertex* quad, const SDL_Rect& viewport);
    // A faded quad of an opaque texture copied one to one, drawn into the target by our own loop where it
    // can; false where SDL is to draw it.
    bool _fadesCopyIntoTarget(const DrawList::Batch& batch, SDL_Texture* texture,
                              const DrawList::Vertex* quad);
    // A faded rectangle of one colour, the same.
    bool _fadesFillIntoTarget(const DrawList::Vertex& colour, float x, float y, float w, float h);
    // Clears the target to the draw colour: at once, or where our loop draws into the target, only as
    // the first drawing that needs the cleared pixels comes. Until then the target is one word all over.
    void _clearLater();
    void _clearNow();
    // The software renderer's target surface when it draws into it rather than into a texture.
    SDL_Surface* _targetSurface() const;
    std::shared_ptr<BitmapData> _imageOf(const DrawList::Batch& batch) const;
    void _drawColoured(const DrawList::Vertex* vertices, size_t count);
    SDL_Texture* _solidTile(uint8_t r, uint8_t g, uint8_t b);
    void _drawGeometry(SDL_Texture* texture, const DrawList::Vertex* vertices, size_t count);
    void _sweep();

    SDL_Renderer* _renderer;
    SDL_Surface* _surface; // owned by offscreen renderers
    // SDL's software renderer cuts a rectangle's edges to whole pixels one by one, so neighbours at
    // fractions of a pixel leave gaps between them: its rectangles are put on whole pixels first.
    bool _snapsToPixels = false;
    // Our loop draws scaled quads as this SDL's software renderer does (its version known to us).
    bool _blendsLikeSdl = false;
    // The word the target surface is to hold everywhere, not written yet (see _clearLater).
    std::optional<uint32_t> _unwrittenClear;
    SDL_Surface* _unwrittenSurface = nullptr;
    int _targetWidth = 0, _targetHeight = 0;
    std::optional<Clip> _clip;
    uint64_t _frame = 0;
    Stats _stats;

    std::unordered_map<const BitmapData*, Texture> _textures;
    std::unordered_multimap<const BitmapData*, Bake> _bakes;
    std::unordered_multimap<const BitmapData*, Turned> _turnedQuads; // by source image
    std::vector<PendingTurned> _pendingTurned;
    std::vector<TurnedLayer> _turnedLayers; // spares and those drawn ahead among them
    uint64_t _spareLayerWantedAfter = 0;    // the frame after which to make a spare; 0 when not wanted
    uint64_t _layerMadeIn = 0;              // the frame that last made a layer's texture
    std::optional<Ahead> _ahead;
    std::future<void> _drawingAhead;     // the worker drawing into a layer's locked texture
    SDL_Texture* _lockedAhead = nullptr; // that texture
    std::unordered_map<const DisplayObject*, Cached> _cached;
    std::vector<Scaled> _scaledQuads;
    std::unordered_map<uint32_t, SolidTile> _solidTiles; // by colour, 0xRRGGBB
    bool _presenting = false;                            // drawing a queued frame
    bool _opaqueTarget = false; // drawing over an opaque background: what lands on it stays opaque

    uint64_t _nextSerial = 1;
    std::vector<SDL_Texture*> _retired; // replaced while a frame was queued; destroyed once it is drawn

    // Queued while render() walks the tree; drawn at once inside offscreen renders.
    bool _queueing = false;
    DrawList _queued, _previous;
    Composite _composite;
    std::optional<DrawList::Batch> _open; // the batch vertices are going to
};

// Renders the tree headless into a new image of the given size.
std::shared_ptr<BitmapData> renderToBitmap(const DisplayObject& root, int width, int height,
                                           uint32_t background);

} // namespace platform
