#include "platform/backend/headless/HeadlessRunner.h"

#include "platform/core/Random.h"

namespace glowwood {

int64_t HeadlessRunner::Run(int64_t frames, const Replay* replay,
                            const std::function<void(int64_t)>& afterFrame) {
    static const std::vector<InputEvent> none;
    if (replay) Input::SetScreenSize(replay->screen);
    // The part of the replay that feeds the frames: -1 the first, then each
    // section from the frame after its scene was loaded.
    int section = -1;
    int64_t sectionStart = 0;
    bool begins = false;
    const size_t sections = replay ? replay->sections.size() : 0;
    world_.SetBeforeSceneBuild([&](const std::string& scene) {
        size_t next = static_cast<size_t>(section + 1);
        if (next >= sections || replay->sections[next].scene != scene) return;
        if (replay->sections[next].seed) Random::Seed(*replay->sections[next].seed);
        begins = true;
    });
    int64_t i = 0;
    for (; i < frames && !world_.quitRequested(); ++i) {
        const std::vector<InputEvent>* input = &none;
        if (replay && section < 0) {
            input = &replay->At(i);
        } else if (replay) {
            const auto& events = replay->sections[static_cast<size_t>(section)].events;
            auto it = events.find(i - sectionStart);
            if (it != events.end()) input = &it->second;
        }
        Input::BeginFrame(*input);
        world_.Frame(kFrameTime);
        if (begins) {
            // The part starts with nothing held, as a run that begins in its scene does.
            begins = false;
            ++section;
            sectionStart = i + 1;
            Input::Reset();
        }
        if (afterFrame) afterFrame(i);
    }
    world_.SetBeforeSceneBuild({});
    return i;
}

}  // namespace glowwood
