// vnkeycodes: writes KEYCODES.TXT, the list of key names a send text may use, from the tables
// of the send engine itself, so that the delivered list and the engine cannot disagree.
//   vnkeycodes <output file>
#include "framework/runtime/CoreDumpGuard.h"
#include "tools/vnkeycodes/KeyCodesText.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    vn::disableCoreDumps();
    if (argc != 2) {
        std::cerr << "usage: vnkeycodes <output file>\n";
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << vn::keyCodesText();
    file.close();
    if (!file) {
        std::cerr << "vnkeycodes: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
