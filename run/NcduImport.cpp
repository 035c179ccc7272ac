/*
 * Streams an opened input through the parser into a new tree, which reaches the result only when
 * both the reading and the parsing succeeded.
 */
#include "run/NcduImport.h"

#include "platform/InputFile.h"
#include "scan/NcduParser.h"

NcduImport readNcduExport(std::string_view file, platform::InputOrigin origin) {
    NcduImport result;
    platform::InputFile input;
    if (!input.open(file, origin)) {
        result.stopped = input.stopped();
        result.unreadable = true;
        result.reason = input.failure();
        return result;
    }
    auto tree = std::make_shared<ImportTree>();
    // The callback holds `input` by reference, so `input` must outlive the parsing.
    NcduParser parser([&](char* into, std::size_t room) { return input.read(into, room); }, *tree);
    const bool parsed = parser.parse();
    // A read that failed ends the input early: its own reason is the one to tell.
    if (!input.failure().empty()) {
        result.stopped = input.stopped();
        result.unreadable = true;
        result.reason = input.failure();
        return result;
    }
    if (!parsed) {
        // `unreadable` stays false, which tells a malformed export from a failed read.
        result.reason = parser.error();
        return result;
    }
    result.tree = std::move(tree);
    return result;
}
