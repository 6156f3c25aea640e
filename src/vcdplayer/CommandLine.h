#pragma once

#include <QString>
#include <QStringList>

namespace lindel {

// What the command line asks the console to do when it is first shown.
struct Command {
    enum class Word { None, OpenFile, SearchCdrom };
    Word word = Word::None;
    QString argument; // the file to open, or the drive to search

    bool operator==(const Command&) const = default;
};

// The arguments without the program name: one argument is a file to open; "f" and a file open
// it too, "a" and a drive search that drive (the letter compared without case). Anything else
// is a normal start.
Command ReadCommandLine(const QStringList& arguments);

// A file to open that is only "f" or "a" and names no file: the user left out what the word
// applies to.
bool IsWordWithoutArgument(const Command& command);

// How to start the program, shown for a word without its argument.
inline const QString UsageText = QStringLiteral(
    "用法:\n    Lindel 影片檔\n    Lindel f 影片檔\n    Lindel a 光碟機代號 (例如 d)");

} // namespace lindel
