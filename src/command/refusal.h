// How the interpreter turns down a command: one line for the terminal and a
// non-zero exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace command {

// The message is code page 850 text (it may quote the command line).
class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const std::string& message, int status = 1)
        : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

}  // namespace command
