/*
 * Carries animated values to the object, component or field they belong to. Resolve looks the
 * target up and keeps references and a raw field address; Apply then writes through them with no
 * lookup of its own. Apply checks nothing, so it must follow a Resolve that returned true, with
 * Valid still true.
 */
#include "platform/anim/TrackBinding.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

namespace {

// A weight of 1 or more returns the target itself, so a full write carries no rounding from the
// sum; 2 towards 10 at 0.25 gives 4.
float Blend(float from, float to, float w) {
    return w >= 1 ? to : from + (to - from) * w;
}

// The angle about the screen axis of a rotation made as y, then x, then z
// (Transform::SetLocalEulerAngles): the z turn is what moves the rotated x and
// y axes' vertical parts, whatever the half turn about y that mirrors an
// object.
float ScreenAngle(const glm::quat& q) {
    // The y row holds cos x * sin z and cos x * cos z, and the turn about y does not enter it: y
    // 180, x 0 and z 30 leave 0.5 and 0.866, which gives 30.
    glm::mat3 m = glm::mat3_cast(q);
    return glm::degrees(std::atan2(m[0].y, m[1].y));
}

glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

}  // namespace

bool TrackBinding::Resolve(GameObject& root, const AnimProperty& p, std::string* why) {
    // Everything is cleared first and set again only once the lookups have succeeded, so Valid is
    // false after a failed call.
    object_.reset();
    component_.reset();
    field_ = nullptr;
    info_ = nullptr;
    GameObject* target = p.path.empty() ? &root : root.FindChild(p.path);
    if (!target) {
        if (why) *why = "no object \"" + p.path + "\" under \"" + root.name + "\"";
        return false;
    }
    if (p.needsComponent()) {
        const Registry& reg = Registry::Global();
        Behaviour* c = reg.ComponentOf(*target, p.component);
        if (!c) {
            if (why) *why = "object \"" + target->name + "\" has no " + p.component;
            return false;
        }
        if (p.kind != PropKind::Enabled) {
            const TypeInfo* type = reg.Find(p.component);
            const FieldInfo* f = type ? type->Field(p.field) : nullptr;
            if (!f || !f->address) {
                if (why) *why = p.component + " has no field \"" + p.field + "\"";
                return false;
            }
            field_ = f->address(*c);
            if (f->written) info_ = f;
        }
        component_ = Ref<Behaviour>(c);
    }
    object_ = Ref<GameObject>(target);
    return true;
}

// Each blend starts from the property's current value, so repeated calls add up: 0 towards 8 at
// 0.5 gives 4, then 6. A whole colour reads four values from v whatever dims says.
void TrackBinding::Apply(const AnimProperty& p, const float* v, int dims, float w) {
    switch (p.kind) {
        case PropKind::Position:
        case PropKind::LocalPosition:
        case PropKind::LocalScale: {
            Transform& t = object_->transform();
            glm::vec3 cur = p.kind == PropKind::Position        ? t.position()
                            : p.kind == PropKind::LocalPosition ? t.localPosition()
                                                                : t.localScale();
            glm::vec3 next = cur;
            if (p.part >= 0) {
                next[p.part] = Blend(cur[p.part], v[0], w);
            } else {
                for (int d = 0; d < dims && d < 3; ++d) next[d] = Blend(cur[d], v[d], w);
            }
            if (next == cur) return;  // leave the stamp alone: nothing moved
            if (p.kind == PropKind::Position)
                t.SetPosition(next);
            else if (p.kind == PropKind::LocalPosition)
                t.SetLocalPosition(next);
            else
                t.SetLocalScale(next);
            return;
        }
        case PropKind::RotationZ: {
            Transform& t = object_->transform();
            glm::quat q = t.localRotation();
            // The remembered angle keeps the turns that a rotation loses: after 270 was written,
            // half way to 280 is 275, while the decomposed -90 would lead to 95.
            float cur = q == lastRotation_ ? lastZ_ : ScreenAngle(q);
            float next = Blend(cur, v[0], w);
            if (q == lastRotation_ && next == lastZ_) return;
            // Undoing the z turn on the right leaves the y and x turns, which stay as they are.
            glm::quat rest = q * glm::inverse(AboutZ(cur));
            t.SetLocalRotation(rest * AboutZ(next));
            lastZ_ = next;
            // Read back from the transform, so the next comparison is with the value it returns.
            lastRotation_ = t.localRotation();
            return;
        }
        case PropKind::Active:
            if (w >= 0.5f) object_->SetActive(v[0] > 0.5f);
            return;
        case PropKind::Enabled:
            if (w >= 0.5f) component_->SetEnabled(v[0] > 0.5f);
            return;
        case PropKind::BoolField:
            if (w >= 0.5f) {
                *static_cast<bool*>(field_) = v[0] > 0.5f;
                if (info_) info_->written(*component_);
            }
            return;
        case PropKind::FloatField: {
            float& f = *static_cast<float*>(field_);
            f = Blend(f, v[0], w);
            if (info_) info_->written(*component_);
            return;
        }
        case PropKind::ColorField: {
            Color& c = *static_cast<Color*>(field_);
            float* ch[4] = {&c.r, &c.g, &c.b, &c.a};
            if (p.part >= 0) {
                *ch[p.part] = Blend(*ch[p.part], v[0], w);
            } else {
                for (int k = 0; k < 4; ++k) *ch[k] = Blend(*ch[k], v[k], w);
            }
            if (info_) info_->written(*component_);
            return;
        }
    }
}

}  // namespace glowwood
