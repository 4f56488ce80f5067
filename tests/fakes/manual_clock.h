#pragma once
// A clock that moves only when the test moves it, or, with `follow` set, with the test's virtual
// time as well (the milliseconds it returns are added to the instant).
#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace celes::fakes {

class ManualClock : public platform::Clock {
  public:
    platform::WallTime localTime() const override { return wall; }
    std::int64_t unixSeconds() const override {
        const std::int64_t ms = unixMilliseconds();
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    }
    std::int64_t unixMilliseconds() const override {
        return unixTime * 1000 + milliseconds + (follow ? static_cast<std::int64_t>(follow()) : 0);
    }
    std::uint32_t tickCount() const override { return ticks; }
    void advance(std::uint32_t ms) { ticks += ms; }

    platform::WallTime wall{2026, 12, 4, 10, 21, 0, 0, 0};
    std::int64_t unixTime = 1796386860;  // 2026-12-04 12:21 UT
    int milliseconds = 0;                // into the second of unixTime
    std::uint32_t ticks = 0;
    std::function<std::uint64_t()> follow;
};

}  // namespace celes::fakes
