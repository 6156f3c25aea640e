/*
 * Turns the argument list into a Command by its length first and its word second. A single
 * argument is taken as a file even if it is "f" or "a"; IsWordWithoutArgument sorts that case out
 * afterwards.
 */
#include "vcdplayer/CommandLine.h"

#include <QFileInfo>

namespace lindel {

Command ReadCommandLine(const QStringList& arguments) {
    if (arguments.size() == 1)
        return {Command::Word::OpenFile, arguments[0]};
    if (arguments.size() == 2) {
        const QString word = arguments[0].toLower();
        if (word == "f")
            return {Command::Word::OpenFile, arguments[1]};
        if (word == "a")
            return {Command::Word::SearchCdrom, arguments[1]};
    }
    return {};
}

bool IsWordWithoutArgument(const Command& command) {
    const QString word = command.argument.toLower();
    // A real file named "f" or "a" can still be opened, because its existence is tested.
    return command.word == Command::Word::OpenFile && (word == "f" || word == "a") &&
           !QFileInfo::exists(command.argument);
}

} // namespace lindel
