#include "command/interpreter.h"

int main(int argc, char** argv) {
    return command::run_interpreter(argc, argv);
}
