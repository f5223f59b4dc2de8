// vnkeycodes: writes KEYCODES.TXT, the list of key names a send text may use, from the tables
// of the send engine itself, so that the delivered list and the engine cannot disagree.
//   vnkeycodes <output file>
//   vnkeycodes --help-page <page template> <output file>   (the manual's page on send texts)
#include "framework/runtime/CoreDumpGuard.h"
#include "tools/vnkeycodes/KeyCodesText.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    vn::disableCoreDumps();
    std::string text;
    const char* output = nullptr;
    if (argc == 2) {
        text = vn::keyCodesText();
        output = argv[1];
    } else if (argc == 4 && std::string_view(argv[1]) == "--help-page") {
        std::ifstream page(argv[2], std::ios::binary);
        std::ostringstream templateText;
        if (!page.is_open() || !(templateText << page.rdbuf())) {
            std::cerr << "vnkeycodes: cannot read " << argv[2] << '\n';
            return 1;
        }
        text = vn::keysHelpPage(templateText.str());
        output = argv[3];
    } else {
        std::cerr << "usage: vnkeycodes <output file>\n"
                     "       vnkeycodes --help-page <page template> <output file>\n";
        return 2;
    }
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "vnkeycodes: cannot write " << output << '\n';
        return 1;
    }
    return 0;
}
