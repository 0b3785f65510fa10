#include "command/dosbox.h"

namespace command {

// Until DOSBox is wired in, every DOS program is reported as needing it.
std::optional<int> run_in_dosbox(const std::string&, const std::string&) {
    return std::nullopt;
}

}  // namespace command
