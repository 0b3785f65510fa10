// SPDX-License-Identifier: GPL-2.0-or-later
// Every window of the program, known to the toolkit by name and loaded on
// first use.
#include "app/forms.h"

#include "core/vorun.h"
#include "options/options.h"

namespace vorun {

void define_forms(forms::App& app) {
    app.define(vorun_form());
    app.define(about_form());
    app.define(options::option_form());
    app.define(options::skill_form());
    app.define(options::map_form());
    app.define(options::turbo_form());
    app.define(options::netplay_form());
    app.define(options::ldgame_form());
    app.define(options::addfile_form());
    app.define(options::config_form());
    app.define(options::playdemo_form());
    app.define(options::record_form());
}

}  // namespace vorun
