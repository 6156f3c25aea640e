/*
 * Runs outside programs for tests and places fixture files where the code under test looks for
 * them. The two folder variables are read at each call and joined with a slash, so they need no
 * trailing one. A program that fails is reported through the return value: exit code -1 from
 * RunTool, an empty list from PdfPages.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>

namespace tavora::test {

QString ToolPath(const QString& name) {
    return qEnvironmentVariable("TAVORA_TOOLS_DIR") + QLatin1Char('/') + name;
}

ToolRun RunTool(const QString& name, const QStringList& arguments) {
    QProcess process;
    process.start(ToolPath(name), arguments);
    // This is also false when the program could not be started, so a missing tool gives exit code
    // -1 and no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QString FixturePath(const QString& relative) {
    return qEnvironmentVariable("TAVORA_FIXTURES_DIR") + QLatin1Char('/') + relative;
}

QStringList PdfPages(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    // Every page ends with a form feed.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // "a\fb\f" splits into "a", "b" and an empty rest, which is no page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString SubtitlesInFilmsFolder(const QString& base) {
    static QTemporaryDir data;
    // Static, so the variable is set once and later calls share one folder.
    static const bool dataSet = qputenv("XDG_DATA_HOME", data.path().toUtf8());
    Q_UNUSED(dataSet);
    const QString folder = data.path() + QStringLiteral("/tavora/films/");
    QDir().mkpath(folder);
    const QFileInfo info(base);
    for (const char* extension : {".TCD", ".STL", ".CHI"}) {
        const QString name = info.fileName() + QLatin1String(extension);
        // QFile::copy does not overwrite, so an earlier call's copy has to go first.
        QFile::remove(folder + name);
        QFile::copy(info.dir().filePath(name), folder + name);
    }
    return folder + info.fileName();
}

void UseCLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace tavora::test
