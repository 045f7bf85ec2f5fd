/*
 * Builds one line of text about the running game by looking up tagged objects, the camera and the
 * health singleton in the world at the moment of the call. It keeps no state between calls, and a
 * part that is not there prints as "-", or -1 for the hearts.
 */
#include "app/Trace.h"

#include <cstdio>

#include "game/player/PlayerHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace glowwood {

namespace {

// "x,y" of the first active object with the tag, or "-" when there is none.
std::string PositionOf(const World& world, const char* tag, const RigidBody** body) {
    for (GameObject* o : world.FindAllWithTag(tag)) {
        if (!o->activeInHierarchy()) continue;
        // Set only once an active object is found, so the caller must start it at null; it may be
        // null afterwards too, and the speed then stays "-".
        if (body) *body = o->GetComponent<RigidBody>();
        glm::vec3 p = o->transform().position();
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.2f,%.2f", p.x, p.y);
        return buf;
    }
    return "-";
}

}  // namespace

std::string TraceLine(const World& world, int64_t frame) {
    const RigidBody* body = nullptr;
    std::string player = PositionOf(world, "Player", &body);
    std::string pet = PositionOf(world, "Pet", nullptr);
    char vel[48] = "-";
    if (body) {
        glm::vec2 v = body->velocity();
        std::snprintf(vel, sizeof vel, "%.2f,%.2f", v.x, v.y);
    }
    char cam[48] = "-";
    if (const Camera* c = world.FindFirst<Camera>()) {
        glm::vec3 p = c->gameObject().transform().position();
        std::snprintf(cam, sizeof cam, "%.2f,%.2f", p.x, p.y);
    }
    const int hearts = PlayerHealth::Instance ? PlayerHealth::Instance->health : -1;
    char line[320];
    // A line over 319 characters is cut at its end, so the camera would go first.
    std::snprintf(line, sizeof line,
                  "trace %lld scene=%s player=%s vel=%s pet=%s hearts=%d camera=%s",
                  static_cast<long long>(frame), world.SceneName().c_str(), player.c_str(), vel,
                  pet.c_str(), hearts, cam);
    return line;
}

}  // namespace glowwood
