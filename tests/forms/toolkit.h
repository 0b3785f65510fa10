// SPDX-License-Identifier: GPL-2.0-or-later
// A toolkit on a queue of inputs, for the tests of forms and controls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/app.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/queue_backend.h"

namespace forms::testing {

class Toolkit : public ::testing::Test {
  protected:
    QueueBackend backend;
    App app{backend};
    std::vector<std::string> log;  // what the handlers did, in order

    // A handler that writes `what` to the log.
    Handler note(std::string what) {
        return [this, what] { log.push_back(what); };
    }

    // Press the keys and let the toolkit handle them, as its loop does.
    void press(std::initializer_list<Input> ins) {
        for (const Input& in : ins) app.dispatch(in);
    }
    void press(Key k) { app.dispatch(Input::key_of(k)); }
    void click(int row, int col) { app.dispatch(Input::click_at(row, col)); }

    Control& ctl(const char* form_name, const char* name) {
        return app.form(form_name).control(name);
    }
    std::string focused(const char* form_name) {
        Control* c = app.form(form_name).focus();
        return c ? c->name() : "";
    }
    const Screen& drawn() {
        app.present();
        return backend.last;
    }
};

}  // namespace forms::testing
