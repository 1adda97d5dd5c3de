// bandwise-cli: the resistor decoders of Bandwise in the terminal. No window,
// no display and no single-instance lock: every run is independent.
#include "cli/Cli.h"

#include <iostream>

int main(int argc, char** argv) {
    // Results are written in large blocks; a message on standard error does
    // not flush them first.
    std::ios::sync_with_stdio(false);
    std::cerr.tie(nullptr);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const int code = RunCli(args, std::cin, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
