// The lock a player's three threads share, and its wake-ups, on the system's slim lock and
// condition variables. This tool chain's C++ library builds std::mutex and std::condition_variable
// on kernel semaphores, so that every wait and every wake with a waiter is a system call (under
// Wine a round trip to its server); the system's own wait on an address in the process. A frame
// costs several of both (the reader woken for a slot given back, the presenter for a frame queued,
// the host's thread for the lock).
#pragma once

#include <windows.h>

#include <chrono>
#include <mutex>

class PlayerLock {
public:
    PlayerLock() = default;
    PlayerLock(const PlayerLock&) = delete;
    PlayerLock& operator=(const PlayerLock&) = delete;

    void lock() { AcquireSRWLockExclusive(&lock_); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }
    SRWLOCK* native() { return &lock_; }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

class PlayerWake {
public:
    PlayerWake() = default;
    PlayerWake(const PlayerWake&) = delete;
    PlayerWake& operator=(const PlayerWake&) = delete;

    void notify_one() { WakeConditionVariable(&condition_); }
    void notify_all() { WakeAllConditionVariable(&condition_); }

    // Returns when woken, at the bound, or spuriously, as std::condition_variable's does; the
    // system counts the bound in whole milliseconds, rounded up.
    template <class Rep, class Period>
    void wait_for(std::unique_lock<PlayerLock>& held, std::chrono::duration<Rep, Period> bound) {
        SleepConditionVariableSRW(&condition_, held.mutex()->native(), Milliseconds(bound), 0);
    }
    // Until done() holds or the bound passes; answers done().
    template <class Rep, class Period, class Done>
    bool wait_for(std::unique_lock<PlayerLock>& held, std::chrono::duration<Rep, Period> bound, Done done) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= left.zero()) return done();
            wait_for(held, left);
        }
        return true;
    }

private:
    template <class Rep, class Period>
    static DWORD Milliseconds(std::chrono::duration<Rep, Period> bound) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(bound).count();
        if (ms <= 0) return 0;
        return ms >= static_cast<decltype(ms)>(INFINITE) ? INFINITE - 1 : static_cast<DWORD>(ms);
    }

    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};
