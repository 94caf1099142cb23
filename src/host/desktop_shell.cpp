#include <iostream>
#include "host/options.h"
namespace ombrivel {
int runDesktop(const Options&, int, char**) { std::cerr << "Fenêtre de bureau en préparation.\n"; return 1; }
}
