#include "puffet/StageSizeManager.h"

#include "platform/Runtime.h"

namespace puffet {

void StageSizeManager::init(platform::Runtime& runtime) {
    stage = runtime.stage;
    _width = runtime.stageWidth();
    _height = runtime.stageHeight();
}

// The stage's size lives with the runtime that shows it.
int StageSizeManager::width() {
    const platform::Runtime* runtime = platform::Runtime::current();
    return runtime ? runtime->stageWidth() : 0;
}

int StageSizeManager::height() {
    const platform::Runtime* runtime = platform::Runtime::current();
    return runtime ? runtime->stageHeight() : 0;
}

} // namespace puffet
