#pragma once

// What many tests need: the built tools, the fixture files, the number format libmpv requires.
// The test environment (see cmake/Tavora.cmake) names the folders.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavora::test {

struct ToolRun {
    int exitCode = -1; // -1 when the tool crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// Path of a tool of the build's tools folder.
QString ToolPath(const QString& name);
// Runs a built tool to its end (at most a minute).
ToolRun RunTool(const QString& name, const QStringList& arguments);
// Path of a file under tests/fixtures.
QString FixturePath(const QString& relative);
// The text of each page of a PDF file, as pdftotext reads it; empty when it cannot be read.
QStringList PdfPages(const QString& pdf);
// The registry "SubTitle" value for a film whose subtitle files are those of the base path: the
// files are copied into the learner's films folder (under a temporary $XDG_DATA_HOME, set on the
// first call), where an absolute value may point; a relative one may not leave the program folder.
QString SubtitlesInFilmsFolder(const QString& base);
// libmpv refuses to start unless numbers are formatted the C way.
void UseCLocale();

} // namespace tavora::test
