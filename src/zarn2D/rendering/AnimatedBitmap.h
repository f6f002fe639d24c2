#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "zarn2D/rendering/FrameSequence.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {
class Runtime;
}

namespace zarn::rendering {

class TextureMap;

// An image that plays named sequences of frames, one sequence frame every third display frame, and at
// the end of a sequence loops, returns to the default sequence or stops, as `onComplete` says. Showing
// a frame swaps the image shown; pixels are cut once, when the frames are loaded. It advances on the
// per-frame event of the running platform::Runtime through a listener that does not keep it alive.
class AnimatedBitmap : public platform::Bitmap {
public:
    static constexpr const char* STOP = "stop";

    explicit AnimatedBitmap(std::shared_ptr<platform::BitmapData> first = nullptr, bool smooth = false);
    ~AnimatedBitmap() override;

    std::string defaultSequence;
    std::shared_ptr<FrameSequence> currentSequence;
    // At the wrap of the current sequence: STOP, the default sequence's name, or a sequence to play next.
    std::string onComplete;
    bool playing = false;
    double fps = 1.0 / 3; // added to fpsCount every display frame
    double fpsCount = 0;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> frames;
    std::map<std::string, std::shared_ptr<FrameSequence>> sequences;

    // Every atlas region of the sheet, stored in `frames` under its key (shared, see SharedRegions).
    virtual void loadTextureMap(const platform::BitmapData& sheet, const TextureMap& atlas);
    // The per-frame handler.
    virtual void addToFPS();
    virtual void nextFrame();
    // Shows the image of the current frame; "" or a name without an image shows nothing.
    virtual void update();
    virtual void addSequence(std::shared_ptr<FrameSequence> sequence, const std::string& name);
    virtual void setDefaultSequence(const std::string& name) { defaultSequence = name; }
    virtual void playDefaultSequence();
    // Plays the named sequence from its first frame, looping; a name without a sequence changes nothing.
    virtual void playSequence(const std::string& name);
    virtual void playSequenceAndReturn(const std::string& name);
    virtual void playSequenceAndStop(const std::string& name);
    virtual void play();
    virtual void stop();
    // A sequence name that names no sequence keeps the current one.
    virtual void gotoAndPlay(double frame, const std::string& sequenceName = "");
    virtual void gotoAndStop(double frame, const std::string& sequenceName = "");
    // Stops and releases every image (shared regions are only let go); the object shows nothing and is
    // not used afterwards.
    virtual void dispose();
    // Keeps what the picture shows and where its animation stands; calling the result puts it back.
    // Game logic reads some pictures (the way a chaser faces), so the level checker keeps them with
    // the level's state. Subclasses keep their own fields too.
    virtual std::function<void()> keepState();

protected:
    // At the wrap of a sequence that returns to the default one: plays the default sequence.
    virtual void _returnToDefault() { playDefaultSequence(); }

private:
    void _goto(double frame, const std::string& sequenceName);

    // Owner of the frame listener: it lives exactly as long as the object, from its construction on.
    std::shared_ptr<char> _alive = std::make_shared<char>();
    platform::Runtime* _runtime = nullptr; // the one the frame listener is attached to
    uint64_t _frameListener = 0;
};

} // namespace zarn::rendering
