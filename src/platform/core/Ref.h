#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace glowwood {

// The one way to hold another object or behaviour. It never dangles: once the
// object is destroyed the reference tests false, yet the plain data of the
// object stays readable through it (a boss's health after the boss is gone).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* raw) {
        if (raw) ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(raw)->shared_from_this());
    }
    Ref(T& raw) : Ref(&raw) {}
    Ref(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.shared()) {}

    // True while the object exists (not destroyed).
    explicit operator bool() const { return ptr_ && !ptr_->IsDestroyed(); }
    // True when nothing was ever referenced (a scene left the field empty).
    bool empty() const { return !ptr_; }

    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    T* get() const { return ptr_.get(); }
    const std::shared_ptr<T>& shared() const { return ptr_; }

    void reset() { ptr_.reset(); }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(std::dynamic_pointer_cast<U>(ptr_));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Ref& a, const T* b) { return a.ptr_.get() == b; }

private:
    std::shared_ptr<T> ptr_;
};

}  // namespace glowwood
