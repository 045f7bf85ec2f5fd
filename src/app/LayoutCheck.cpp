/*
 * Runs every scene briefly at several screen sizes and lists texts, buttons and controls that are
 * badly placed. CheckLayout builds a new world for each pair of scene and size, and LayoutProblems
 * inspects that world as it stands, comparing everything as boxes in screen pixels. The store,
 * input, random seed, log sink and services are shared by the whole process, so they are set
 * before a world is loaded.
 */
#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "BuildPaths.h"
#include "app/Options.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/UIButton.h"
#include "platform/render/UISystem.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/services/GamesService.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/Store.h"

namespace glowwood {

namespace {

namespace fs = std::filesystem;

// Frames a scene runs before it is looked at: the camera has settled on its
// target and the first frame's layout is done.
constexpr int kSettleFrames = 5;
// Overlaps smaller than this many pixels are rounding, not a fault.
constexpr float kSlack = 1.5f;

struct Box {
    glm::vec2 lo, hi;  // screen pixels, bottom-left origin
    bool round = false;
    // A box without area is not valid, and neither is the inside-out one WorldBox starts from.
    bool Valid() const { return hi.x > lo.x && hi.y > lo.y; }
};

// Boxes overlap when they share more than kSlack on both axes: 0..100 and 99..200 share 1 pixel
// and pass, 0..100 and 98..200 share 2 and count if the other axis does too. Circles are used only
// when both are round; a round one beside a square one is taken as its rectangle.
bool Overlap(const Box& a, const Box& b) {
    if (a.round && b.round) {
        // Two round buttons: their circles (the smaller side's radius).
        const glm::vec2 ca = (a.lo + a.hi) * 0.5f, cb = (b.lo + b.hi) * 0.5f;
        // The shorter side gives the radius, so a wide ellipse is judged by the circle that fits
        // inside it.
        const float ra = std::min(a.hi.x - a.lo.x, a.hi.y - a.lo.y) * 0.5f;
        const float rb = std::min(b.hi.x - b.lo.x, b.hi.y - b.lo.y) * 0.5f;
        // For two circles 100 pixels wide, centres 99 apart give 100.5, not below 100, and pass;
        // centres 98 apart give 99.5 and overlap.
        return glm::length(ca - cb) + kSlack < ra + rb;
    }
    return std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x) > kSlack &&
           std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y) > kSlack;
}

// The rectangle comes from the layout, so LayoutProblems calls LayoutAll before it asks for these
// boxes.
Box ButtonBox(const UIButton& b) {
    Box box;
    const RectTransform* r = b.gameObject().GetComponent<RectTransform>();
    if (!r) return box;
    r->ScreenRect(box.lo, box.hi);
    const Image* img = b.gameObject().GetComponent<Image>();
    box.round = img && img->shape == ShapeKind::Ellipse;
    return box;
}

// A drawn thing's place on the screen: every sprite of it and its children.
Box WorldBox(const GameObject& o, const Camera& cam) {
    // Starts inside out, so the first corner sets both ends. If nothing visible is found it stays
    // that way, Valid() is false and the caller skips the object.
    Box box{glm::vec2(1e30f), glm::vec2(-1e30f)};
    std::vector<const GameObject*> todo{&o};
    // The list grows while it is walked, hence the index: push_back may move the storage and would
    // break an iterator. At most 4096 objects are looked at.
    for (size_t i = 0; i < todo.size() && i < 4096; ++i) {
        const GameObject* at = todo[i];
        for (const GameObject* c : at->children())
            if (c->activeInHierarchy()) todo.push_back(c);
        const Sprite* s = at->GetComponent<Sprite>();
        // Only this sprite is left out; the children were queued above and still count under a
        // hidden or see-through parent.
        if (!s || !s->isActiveAndEnabled() || s->color.a <= 0.0f) continue;
        const glm::mat4 m = at->transform().LocalToWorld();
        const glm::vec2 h = glm::abs(s->size) * 0.5f;
        // All four corners are needed because a turned sprite can have any of them outermost: a
        // 2x2 sprite turned by 45 degrees reaches about 1.41 from its centre, not 1.
        for (glm::vec2 corner : {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y),
                                 glm::vec2(-h.x, h.y)}) {
            // The offset is added before the matrix, so it turns and scales with the object.
            const glm::vec3 w = glm::vec3(m * glm::vec4(corner + s->offset, 0.0f, 1.0f));
            const glm::vec2 p = cam.WorldToScreenPoint(w);
            box.lo = glm::min(box.lo, p);
            box.hi = glm::max(box.hi, p);
        }
    }
    return box;
}

// The id is added only where it tells more than the name, as in "Door" (door-2).
std::string Name(const GameObject& o) {
    std::string n = "\"" + o.name + "\"";
    if (!o.id.empty() && o.id != o.name) n += " (" + o.id + ")";
    return n;
}

bool Shown(const Canvas& c) {
    return c.isActiveAndEnabled();
}

const Canvas* CanvasOf(const GameObject& o) { return UISystem::CanvasOf(o); }

// Tags of what an on-screen control must not hide at a page's start.
constexpr const char* kWatched[][2] = {
    {"Player", "the character"}, {"Enemy", "the enemy"},
    {"Spider", "the spider"},    {"LastBoz", "the last boss"},
    {"kupu", "the butterfly"},   {"BozWeapon", "the boss's weapon"},
    {"Spike", "the hazard"},     {"SpikeCanAttack", "the hazard"}};

}  // namespace

// Works on the world as it is and runs no frames, so the caller has to let the scene settle first.
// Each finding starts with the scene and the size, for example "Menu 1280x720: ".
std::vector<std::string> LayoutProblems(World& world, const std::string& scene) {
    std::vector<std::string> out;
    const glm::vec2 screen = Input::screenSize();
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", static_cast<int>(screen.x),
                  static_cast<int>(screen.y));
    const std::string where = scene + " " + size + ": ";

    RenderSystem& render = world.System<RenderSystem>();
    // Reporting is on for this single Build, whose text reports are read below.
    render.ReportTexts(true);
    render.Build();
    render.ReportTexts(false);
    for (const RenderSystem::TextReport& t : render.textReports()) {
        const std::string what = "text " + Name(*t.object) + " \"" + t.shown.substr(0, 40) +
                                 (t.shown.size() > 40 ? "..." : "") + "\"";
        // A text gives at most one line: the screen's edges, with half a pixel of tolerance, are
        // checked only when it fits its box.
        if (!t.fits) {
            char line[160];
            std::snprintf(line, sizeof line,
                          " does not fit its %.0fx%.0f px box even at half size (the block is "
                          "%.0fx%.0f px): make the box bigger or the words fewer",
                          t.boxMax.x - t.boxMin.x, t.boxMax.y - t.boxMin.y,
                          t.blockMax.x - t.blockMin.x, t.blockMax.y - t.blockMin.y);
            out.push_back(where + what + line);
        } else if (t.blockMin.x < -0.5f || t.blockMin.y < -0.5f || t.blockMax.x > screen.x + 0.5f ||
                   t.blockMax.y > screen.y + 0.5f) {
            out.push_back(where + what +
                          " leaves the screen: it is wider or taller than the screen");
        }
    }

    // Buttons of one canvas that overlap, as a finger would find them.
    UISystem& ui = world.System<UISystem>();
    ui.LayoutAll();
    std::vector<UIButton*> buttons;
    for (UIButton* b : world.FindAll<UIButton>()) {
        // A button without a RectTransform has no screen rectangle to compare.
        if (!b->isActiveAndEnabled() || !b->gameObject().GetComponent<RectTransform>()) continue;
        const Canvas* c = CanvasOf(b->gameObject());
        if (!c || !Shown(*c)) continue;
        const Image* img = b->gameObject().GetComponent<Image>();
        // Left out only when an enabled image has neither fill nor outline. A button with no
        // image, or with a disabled one, stays in the check.
        if (img && img->isActiveAndEnabled() && img->color.a <= 0.0f && img->outline <= 0.0f) {
            // A see-through button over a whole screen ("tap anywhere") is not a button
            // a finger aims at.
            continue;
        }
        buttons.push_back(b);
    }
    // Starting j after i compares each pair once and no button with itself.
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            if (CanvasOf(buttons[i]->gameObject()) != CanvasOf(buttons[j]->gameObject())) continue;
            const Box a = ButtonBox(*buttons[i]), b = ButtonBox(*buttons[j]);
            if (a.Valid() && b.Valid() && Overlap(a, b))
                out.push_back(where + "buttons " + Name(buttons[i]->gameObject()) + " and " +
                              Name(buttons[j]->gameObject()) + " overlap: move one of them");
        }

    // The controls of play over what the player must see at the start.
    const Camera* cam = Camera::main();
    // Without a main camera, world positions cannot be turned into pixels, so this part is
    // skipped.
    if (cam) {
        // The controls of play are told from other buttons by focusable being false.
        std::vector<UIButton*> controls;
        for (UIButton* b : buttons)
            if (!b->focusable) controls.push_back(b);
        for (const auto& [tag, what] : kWatched)
            for (GameObject* o : world.FindAllWithTag(tag)) {
                if (!o->activeInHierarchy()) continue;
                const Box thing = WorldBox(*o, *cam);
                // An object with no visible sprite cannot be covered.
                if (!thing.Valid()) continue;
                for (UIButton* b : controls) {
                    const Box c = ButtonBox(*b);
                    if (!c.Valid()) continue;
                    Box plain = c;
                    plain.round = false;
                    if (Overlap(plain, thing))
                        out.push_back(where + "the control " + Name(b->gameObject()) + " covers " +
                                      what + " " + Name(*o) +
                                      " at the start: move the control, or keep it out of the "
                                      "controls' band in the first screen");
                }
            }
    }
    return out;
}

// The folder is the one given to check, else the --assets one, else the built-in path. Returns 2
// when that folder does not exist, which keeps a wrong path apart from layout problems (1).
int CheckLayout(const Options& o) {
    const fs::path root = o.checkDir.empty() ? (o.assetDir.empty() ? fs::path(GLOWWOOD_ASSET_DIR)
                                                                   : fs::path(o.assetDir))
                                             : fs::path(o.checkDir);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "glowwood: check --layout: no folder \"%s\"\n", root.string().c_str());
        return 2;
    }
    SceneLibrary lib(root);
    AnimatorLibrary::SetRoot(root);
    GamesService::SetClient(std::make_shared<OfflineGamesClient>());
    UrlOpener::SetCurrent(std::make_shared<RecordingUrlOpener>());
    // The scenes' own log lines (a sign-in that fails offline) are not the check's.
    Log::Sink previous = Log::SetSink([](std::string_view) {});
    std::vector<std::string> problems;
    size_t scenes = 0;
    for (const std::string& name : lib.SceneNames()) {
        ++scenes;
        for (glm::ivec2 s : kLayoutScreens) {
            Store store;  // every scene as a fresh game sees it
            Store::SetCurrent(&store);
            // The same seed for every size, so that differences between sizes come from the layout
            // and not from chance.
            Random::Seed(1);
            Input::Reset();
            // Set before the scene loads, so that its first layout already uses this size;
            // LayoutProblems reads it back from Input.
            Input::SetScreenSize(glm::vec2(s));
            World world;
            world.SetSceneSource(&lib);
            std::string err;
            if (!world.LoadSceneNow(name, &err)) {
                // A scene that does not load is reported once, and the break skips its remaining
                // sizes.
                problems.push_back(name + ": " + err);
                // The store is local to this pass of the loop, so the shared pointer to it must be
                // cleared before the pass ends, here as well as on the normal way out.
                Store::SetCurrent(nullptr);
                break;
            }
            // Five frames at 1/60 s are about 0.08 s of game time, with no input given.
            for (int f = 0; f < kSettleFrames; ++f) {
                Input::BeginFrame({});
                world.Frame(1.0f / 60.0f);
            }
            std::vector<std::string> p = LayoutProblems(world, name);
            problems.insert(problems.end(), p.begin(), p.end());
            Store::SetCurrent(nullptr);
        }
    }
    // The sink was replaced for the whole process, so the caller's one is put back once the last
    // scene is done.
    Log::SetSink(previous);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::printf("checked the layout of %zu scenes at %zu screen shapes: %zu problem%s\n", scenes,
                std::size(kLayoutScreens), problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

}  // namespace glowwood
