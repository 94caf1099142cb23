#include <iostream>
#include "host/options.h"
namespace ombrivel {
int runServe(const Options&) { std::cerr << "Mode navigateur en préparation.\n"; return 1; }
}
