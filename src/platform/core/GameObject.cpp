/*
 * Hands changes of activity, parent, layer and position to the world, and answers hierarchy
 * questions by following the parent and child links. A component is bound to its object before the
 * world hears of it, and its own calls reach the world through that object, so they need it
 * attached first.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace glowwood {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

void GameObject::SetActive(bool active) { world_->SetActive(*this, active); }

void GameObject::FieldSet() {
    // An object with no watched parts costs the world nothing when its layer changes.
    if (watched_) world_->ObjectLayerChanged(*this);
}

void GameObject::TellMoved() {
    world_->ObjectMoved(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    world_->Reparent(*this, parent, keepWorld);
}

Behaviour& GameObject::AttachComponent(std::shared_ptr<Behaviour> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
    // The reference is to the component itself, not to its slot in the vector, so it survives the
    // vector growing during the world's callback.
    Behaviour& b = *components_.back();
    world_->OnComponentAttached(b);
    return b;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    // An empty path gives this object. Each step takes the first living child of that name and
    // does not backtrack: "a/b" fails if the first "a" has no "b", even when a second "a" does.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (!c->IsDestroyed() && c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    // The walk starts at the parent, so an object is not a child of itself.
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Transform& Behaviour::transform() const { return object_->transform(); }
World& Behaviour::world() const { return object_->world(); }

void Behaviour::SetEnabled(bool on) { object_->world().SetEnabled(*this, on); }

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && object_->activeInHierarchy();
}

void Behaviour::StartSequence(Sequence s) {
    // A finished sequence, or one given to a destroyed component, is dropped silently.
    if (s.done() || IsDestroyed()) return;
    sequences_.push_back(std::move(s));
    if (!sequencing_) object_->world().Sequencing(*this);
}

}  // namespace glowwood
