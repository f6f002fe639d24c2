#pragma once

#include "platform/Bitmap.h"
#include "platform/Sprite.h"
#include "platform/Timers.h"

#include <array>
#include <memory>

namespace puffet::sprites {

// The meeting of the character and its partner: eleven pictures of the main sheet
// ("endAnim_endAnim_01" to "_11"), the first shown from the start; `play` steps through the others
// 100 ms apart and holds the last.
class Hug : public platform::Sprite {
public:
    static constexpr int FRAMES = 11;

    Hug();
    ~Hug() override;

    std::array<std::shared_ptr<platform::Bitmap>, FRAMES> images; // frame n is images[n - 1]
    int frame = 1;                                                // the number of the frame shown
    platform::TimerId fInt = 0;                                   // the repeating timer of `play`

    void play();
    void advance();

private:
    void _show(int number);
};

} // namespace puffet::sprites
