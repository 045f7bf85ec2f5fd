#include "platform/backend/headless/HeadlessRunner.h"

namespace glowwood {

int64_t HeadlessRunner::Run(int64_t frames, const Replay* replay,
                            const std::function<void(int64_t)>& afterFrame) {
    static const std::vector<InputEvent> none;
    if (replay) Input::SetScreenSize(replay->screen);
    int64_t i = 0;
    for (; i < frames && !world_.quitRequested(); ++i) {
        Input::BeginFrame(replay ? replay->At(i) : none);
        world_.Frame(kFrameTime);
        if (afterFrame) afterFrame(i);
    }
    return i;
}

}  // namespace glowwood
