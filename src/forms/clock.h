// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit's clock, for what depends on the time between inputs (letters
// typed in a list spell a name while they come within a second of each
// other). The App reads a steady clock unless another is installed: tests
// and benchmarks install a ManualClock and move it themselves.
#pragma once

#include <chrono>

namespace forms {

class Clock {
  public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual time_point now() const = 0;
};

class SteadyClock : public Clock {
  public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

// A clock that stands still until it is moved.
class ManualClock : public Clock {
  public:
    time_point now() const override { return now_; }
    void advance(std::chrono::steady_clock::duration d) { now_ += d; }

  private:
    time_point now_{};
};

}  // namespace forms
