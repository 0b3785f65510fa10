// SPDX-License-Identifier: GPL-2.0-or-later
// A backend for tests: inputs come from a queue that the test fills, and
// what the toolkit does to the terminal is counted. wait() on an empty queue
// throws, so that a test that forgets an answer fails at once instead of
// hanging.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>

#include "forms/backend.h"

namespace forms {

class QueueBackend : public Backend {
  public:
    std::deque<Input> inputs;
    Screen last;  // the screen of the last present()
    int presents = 0;
    int beeps = 0;
    int releases = 0;
    int reclaims = 0;
    int closes = 0;

    void push(const Input& in) { inputs.push_back(in); }
    void push(std::initializer_list<Input> ins) { inputs.insert(inputs.end(), ins); }
    void key(Key k) { push(Input::key_of(k)); }
    void chr(unsigned char c, bool alt = false) { push(Input::char_of(c, alt)); }
    void click(int row, int col, int clicks = 1) { push(Input::click_at(row, col, clicks)); }

    void present(const Screen& screen) override {
        last = screen;
        ++presents;
    }
    Input wait() override {
        if (inputs.empty()) throw std::logic_error("QueueBackend: no input left");
        Input in = inputs.front();
        inputs.pop_front();
        return in;
    }
    void beep() override { ++beeps; }
    void release() override { ++releases; }
    void reclaim() override { ++reclaims; }
    void close() override { ++closes; }
};

}  // namespace forms
