#pragma once
// The program's command line: what to do, and with which folder.

#include <QString>
#include <cstdint>
#include <string>

enum class CommandMode {
    Window,      // the window; a folder given is scanned at once
    Report,      // the report of a folder to standard output or a file, no window
    Help,        // the usage
    Version,     // the program's version
    UsageError,  // a bad command line: `error` says why
};

struct CommandLine {
    CommandMode mode = CommandMode::Window;
    bool hasFolder = false;
    std::string folder;  // FOLDER as given, raw bytes
    bool depthLimit = false;
    std::int32_t level = 0;
    bool toFile = false;
    std::string outputFile;  // raw bytes
    QString error;           // one line, for UsageError
};

// Reads argv[1..argc-1]. Needs no application object.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage text that --help prints, ending with a line feed.
QString usageText();

// The program's name and version: "pelnaro 1.2".
QString versionText();
