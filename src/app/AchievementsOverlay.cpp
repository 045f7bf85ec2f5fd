/*
 * Builds a hidden panel of achievement rows once, then each frame shows or hides it to match the
 * games client's own overlay flag. The client holds both that flag and the list, so this code only
 * reads them and asks the client to close. Rows are laid out in OnCreate and filled with text in
 * OnFrame while the panel is up.
 */
#include "app/AchievementsOverlay.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/services/GamesService.h"

namespace glowwood {

namespace {

constexpr int kOverlayOrder = 1000;  // over every canvas of the game

// Equal anchors pin a box of `size` to one point of the parent, with `at` as the offset from it;
// anchors {0, 0} to {1, 1} with a zero size fill the parent.
GameObject& Child(World& world, GameObject& parent, const char* name, glm::vec2 anchorMin,
                  glm::vec2 anchorMax, glm::vec2 size, glm::vec2 at) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.sizeDelta = size;
    r.anchoredPosition = at;
    return o;
}

Text& Label(GameObject& o, float size, bool bold, Color colour) {
    auto& t = o.AddComponent<Text>();
    t.fontSize = size;
    t.bold = bold;
    t.color = colour;
    return t;
}

}  // namespace

void AchievementsOverlay::AddTo(World& world, std::shared_ptr<LocalGamesClient> client) {
    GameObject& o = world.CreateObject("Achievements Overlay");
    o.AddComponent<AchievementsOverlay>(std::move(client));
    world.KeepAcrossLoads(o);
}

void AchievementsOverlay::OnCreate() {
    World& w = world();
    gameObject().AddComponent<Canvas>().sortOrder = kOverlayOrder;
    GameObject& panel = Child(w, gameObject(), "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.AddComponent<Image>().color = {0.02f, 0.03f, 0.05f, 0.72f};
    panel_ = Ref<GameObject>(&panel);

    GameObject& card = Child(w, panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {980, 760}, {0, 0});
    auto& back = card.AddComponent<Image>();
    back.color = {0.13f, 0.17f, 0.2f, 1};
    back.cornerRadius = 36;
    back.outline = 4;
    back.outlineColor = {0.55f, 0.8f, 0.5f, 0.8f};
    Label(Child(w, card, "Title", {0.5f, 1}, {0.5f, 1}, {900, 110}, {0, -80}), 64, true,
          {0.95f, 0.95f, 0.85f, 1})
        .text = "Achievements";
    // The number of rows is fixed here. A null client gives none, and OnFrame then returns early,
    // leaving the panel hidden.
    const size_t count = client_ ? client_->achievements().size() : 0;
    for (size_t i = 0; i < count; ++i) {
        // Rows are 96 apart and 90 high, which leaves a gap of 6: row 0 sits at -200, row 4 at
        // -584.
        GameObject& row = Child(w, card, "Row", {0.5f, 1}, {0.5f, 1}, {820, 90},
                                {0, -200.0f - 96.0f * static_cast<float>(i)});
        Label(row, 44, true, {0.95f, 0.95f, 0.9f, 1}).align = "left";
        GameObject& state = Child(w, row, "State", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Label(state, 40, false, {1, 1, 1, 1}).align = "right";
        // Both vectors grow together, so index i means the same achievement in each and in the
        // client's list.
        titles_.emplace_back(row.GetComponent<Text>());
        states_.emplace_back(state.GetComponent<Text>());
    }
    Label(Child(w, card, "Hint", {0.5f, 0}, {0.5f, 0}, {900, 70}, {0, 50}), 32, false,
          {0.75f, 0.8f, 0.85f, 0.85f})
        .text = "tap to close";
    // Only the panel is switched off; the object carrying this behaviour stays active, so OnFrame
    // can show the panel later.
    panel.SetActive(false);
}

void AchievementsOverlay::OnFrame() {
    if (!client_ || !panel_) return;
    const bool shown = client_->overlayShown();
    // The touch or key that opened it belongs to the game; the next one closes it.
    if (shown && shownLastFrame_) {
        bool close = Input::GetKeyDown("Escape");
        for (const InputEvent& e : Input::events())
            close = close || e.type == InputEvent::Type::PointerDown;
        if (close) client_->CloseOverlay();
    }
    // Asked again rather than reusing `shown`, so that a close made just above takes effect in
    // this same frame.
    shownLastFrame_ = client_->overlayShown();
    panel_->SetActive(shownLastFrame_);
    if (!shownLastFrame_) return;
    const auto& list = client_->achievements();
    // Bounded by both sizes, as the list is fetched anew each frame while the rows date from
    // OnCreate.
    for (size_t i = 0; i < titles_.size() && i < list.size(); ++i) {
        const bool done = list[i].unlocked;
        titles_[i]->text = list[i].title;
        states_[i]->text = done ? "unlocked" : "locked";
        states_[i]->color = done ? Color{0.6f, 0.95f, 0.55f, 1} : Color{0.62f, 0.64f, 0.68f, 1};
    }
}

}  // namespace glowwood
