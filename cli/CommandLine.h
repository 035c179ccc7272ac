#pragma once
// The program's command line: what to do, and with which folder.

#include <QString>
#include <cstdint>
#include <string>

#include "scan/WalkOptions.h"

enum class CommandMode {
    Window,      // the window; a folder given is scanned at once
    Report,      // the report of a folder to standard output or a file, no window
    Help,        // the usage
    Version,     // the program's version
    UsageError,  // a bad command line: `error` says why
};

// The layout of --report.
enum class ReportFormat {
    Text,   // the window's report: fixed columns, the locale's separators, summary lines
    Tsv,    // for scripts: tab-separated exact figures, one line per folder
    Ncdu,   // ncdu's JSON export of the whole tree, every file included
    Files,  // the largest files, biggest first: bytes, allocation and path per line
};

// The order of the report's rows.
enum class ReportSort {
    Path,  // the report's own order: by path in the locale's collation
    Size,  // biggest first, as the list after a first click on サイズ; ties in path order
    Name,  // as the list after a second click on 名前: a to z (bytes, a to z folded)
};

// The levels --level accepts, as the window's level box.
constexpr std::int32_t kLowestLevel = 1;
constexpr std::int32_t kHighestLevel = 32;

// The files --top keeps for --format files, and the default.
constexpr std::int32_t kFewestTopFiles = 1;
constexpr std::int32_t kMostTopFiles = 100000;
constexpr std::int32_t kDefaultTopFiles = 100;

struct CommandLine {
    CommandMode mode = CommandMode::Window;
    bool hasFolder = false;
    std::string folder;  // FOLDER as given, raw bytes
    bool depthLimit = false;
    std::int32_t level = 0;
    bool toFile = false;
    std::string outputFile;  // raw bytes
    ReportFormat format = ReportFormat::Text;
    ReportSort sort = ReportSort::Path;
    std::int32_t topFiles = kDefaultTopFiles;  // --top, for --format files
    // -x, --exclude, --exclude-from, --count-links, --disk-usage, --rows,
    // --threads: for the report and for every run of the window alike.
    WalkOptions walkOptions{};
    QString error;  // one line, for UsageError

    bool hasImport = false;  // --import: an export in place of FOLDER
    std::string importFile;  // raw bytes; "-" is standard input
};

// Reads argv[1..argc-1], and the files --exclude-from names. Needs no
// application object.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage text that --help prints, ending with a line feed.
QString usageText();

// The program's name and version: "pelnaro 1.2".
QString versionText();
