#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vn {

class DelimitedFile;
class FileManager;
class UserInterface;

// One column of an export: which of the exchange fields, with which picture.
struct ExportColumn {
    std::size_t field = 0;
    std::string picture;
};

struct ExportRequest {
    std::string user; // whose accounts
    std::vector<ExportColumn> columns;
    bool header = false;        // a first line with the fields' names
    bool guardFormulas = false; // a "'" before texts a spreadsheet would run as formulas
    int encType = 0;            // the database cipher: 0 writes the passwords as typed
};

struct ExportOutcome {
    bool finished = false; // the file was written whole and has its name
    long written = 0;      // account lines written
};

// Writes the user's accounts, in service order, to the file opened for writing, and closes it.
// Errors are reported through ui ("Next record error - ", "Add record error - ").
ExportOutcome exportPasswords(DelimitedFile& file, FileManager& passwords, UserInterface& ui,
                              const ExportRequest& request);

} // namespace vn
