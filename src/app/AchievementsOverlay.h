#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace glowwood {

class LocalGamesClient;
class Text;

// The local games client's achievements screen in the window: while the
// client shows it, a panel over the whole game lists the five achievements
// with their state. A touch, a click or Escape closes it; the panel takes
// the touches so nothing below is pressed. It lives on an object of its own
// that is kept across scene loads.
class AchievementsOverlay : public Behaviour {
public:
    explicit AchievementsOverlay(std::shared_ptr<LocalGamesClient> client)
        : client_(std::move(client)) {}

    // Makes the overlay's object in `world`, kept across scene loads.
    static void AddTo(World& world, std::shared_ptr<LocalGamesClient> client);

    void OnCreate() override;
    void OnFrame() override;

private:
    std::shared_ptr<LocalGamesClient> client_;
    Ref<GameObject> panel_;
    std::vector<Ref<Text>> titles_, states_;  // one row per achievement
    bool shownLastFrame_ = false;
};

}  // namespace glowwood
