#include "vcdplayer/CommandLine.h"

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

} // namespace lindel
