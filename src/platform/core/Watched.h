#pragma once
#include <utility>

namespace glowwood {

// A field that tells its owner when it is set: it reads and is set like the
// plain value (`box.size = {2, 1}`, `if (c.isTrigger)`), and every setting
// calls `owner.FieldSet()`. For engine parts that mirror their fields
// somewhere else (a collider's in Box2D, an object's layer in the filter)
// and so need not look at them again and again. Scene files, templates and
// animation tracks set it through the field reflection, which tells the owner
// too.
template <class T, class Owner>
class Watched {
public:
    Watched(Owner& owner, T value) : value_(std::move(value)), owner_(&owner) {}
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(const T& value) {
        value_ = value;
        owner_->FieldSet();
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }

    // The value itself, for the field reflection: whoever writes through it
    // tells the owner after (Told).
    T* address() { return &value_; }
    void Told() { owner_->FieldSet(); }

private:
    T value_;
    Owner* owner_;
};

}  // namespace glowwood
