#include "forms/list_view.h"

namespace forms {}  // namespace forms
