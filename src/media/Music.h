#pragma once

#include "platform/Sound.h"
#include "platform/SoundChannel.h"

#include <memory>
#include <vector>

namespace zarn::media {

// One music track ever started: its sound and the channel it plays on. A removed track keeps its
// last, stopped channel, whose position still reads where it stopped.
class Music : public std::enable_shared_from_this<Music> {
public:
    // Every track made since the last restartAudio of Audio, in order.
    static std::vector<std::shared_ptr<Music>> musicInstanceList;

    // A new track, added to musicInstanceList.
    static std::shared_ptr<Music> create(std::shared_ptr<platform::Sound> sound = nullptr);

    std::shared_ptr<platform::Sound> sound;

    const std::shared_ptr<platform::SoundChannel>& channel() const { return _channel; }
    // Adopts the channel: when it plays to its end, restart runs. Null leaves the held channel in place.
    void setChannel(std::shared_ptr<platform::SoundChannel> channel);
    bool isFadingOut() const { return _fadingOut; }

    // The adopted channel ended: the track goes on looping on a channel of its own.
    void restart();
    // Stops the channel, forgets its completion and drops the sound; the channel stays held.
    void remove();
    // Fades to silence over the seconds, then removes the track. Fades already running on the channel
    // finish at once first.
    void fadeOut(double seconds = 5);

private:
    Music() = default;

    std::shared_ptr<platform::SoundChannel> _channel;
    bool _fadingOut = false;
};

} // namespace zarn::media
