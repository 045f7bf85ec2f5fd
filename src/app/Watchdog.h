#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace glowwood {

// Watches a loop from a second thread: the loop kicks it once per frame, and
// when no kick has come for longer than the limit (a frame that hangs), it
// calls `onHang` once, from its own thread, with what the loop last said it
// was doing and how long it has been.
class Watchdog {
public:
    using Clock = std::chrono::steady_clock;
    using OnHang = std::function<void(const std::string& doing, double seconds)>;

    // Starts the watching thread unless `thread` is false (then Check() is
    // the caller's to call).
    Watchdog(double limitSeconds, OnHang onHang, bool thread = true);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The loop is alive at `at`; `doing` is kept for the report of a hang.
    void Kick(const std::string& doing, Clock::time_point at = Clock::now());
    // Calls onHang (once) if the last kick is older than the limit at `now`;
    // true when it has fired.
    bool Check(Clock::time_point now);

    bool fired() const { return fired_; }

private:
    void Watch();

    const std::chrono::duration<double> limit_;
    OnHang onHang_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string doing_;
    Clock::time_point last_;
    std::atomic<bool> fired_{false};
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace glowwood
