/*
 * Kick stores the time and a description under the mutex, and Check compares that time with the
 * limit. Watch repeats Check on the second thread until a hang fires or the destructor stops it.
 */
#include "app/Watchdog.h"

namespace glowwood {

Watchdog::Watchdog(double limitSeconds, OnHang onHang, bool thread)
    : limit_(limitSeconds), onHang_(std::move(onHang)), last_(Clock::now()) {
    if (thread) thread_ = std::thread([this] { Watch(); });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Watchdog::Kick(const std::string& doing, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    doing_ = doing;
    last_ = at;
}

bool Watchdog::Check(Clock::time_point now) {
    std::string doing;
    double seconds = 0;
    {
        std::lock_guard lock(mutex_);
        // With a limit of 5 seconds, exactly 5 is still fine and 5.1 fires.
        if (fired_ || now - last_ <= limit_) return fired_;
        fired_ = true;
        doing = doing_;
        seconds = std::chrono::duration<double>(now - last_).count();
    }
    // Called with the mutex released, so the callback may itself call Kick.
    if (onHang_) onHang_(doing, seconds);
    return true;
}

void Watchdog::Watch() {
    // Looks a few times per limit, so a hang is caught soon after it passes.
    const auto every = std::chrono::duration_cast<Clock::duration>(limit_ / 4);
    std::unique_lock lock(mutex_);
    while (!stopping_ && !fired_) {
        wake_.wait_for(lock, every);
        if (stopping_) break;
        // Check locks the same mutex, which is not recursive.
        lock.unlock();
        Check(Clock::now());
        lock.lock();
    }
}

}  // namespace glowwood
