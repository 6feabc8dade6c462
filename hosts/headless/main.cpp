// lantag-headless: the game on a virtual clock, played from a script, traced as JSON lines.
#include <iostream>
#include <string>
#include <vector>

#include "hosts/headless/Driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return lantag::headless::runDriver(args, std::cin, std::cout, std::cerr);
}
