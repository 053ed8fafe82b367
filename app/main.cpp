#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"

int main(int argc, char** argv) {
    return app::RunRacer(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
