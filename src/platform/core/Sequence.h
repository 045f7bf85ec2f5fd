#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>  // an older libc++ (the browser build's) has them here
#endif
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Time.h"

namespace glowwood {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

// A timed sequence: a coroutine that runs in steps separated by waits in game
// time. It runs at once up to its first wait when started; afterwards the
// world resumes it in the frame's sequence phase once the wait has passed. A
// wait of 0 resumes on the next frame; while the time scale is 0 waits stand
// still. The behaviour that started it owns it, and destroying the behaviour
// destroys the sequence with it.
class Sequence {
public:
    struct promise_type {
        double resumeAt = 0;
        int64_t waitFrame = 0;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Release(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Whether its wait has passed at the current game time and frame.
    bool Ready() const {
        const auto& p = handle_.promise();
        return Time::frameCount > p.waitFrame && Time::time + 1e-7 >= p.resumeAt;
    }
    void Resume() {
        if (!done()) handle_.resume();
    }

private:
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await Wait(seconds) inside a Sequence.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().resumeAt = Time::time + seconds;
        h.promise().waitFrame = Time::frameCount;
    }
    void await_resume() const noexcept {}
};

}  // namespace glowwood
