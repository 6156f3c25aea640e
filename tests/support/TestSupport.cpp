#include "TestSupport.h"

#include <QProcess>
#include <clocale>

namespace tavora::test {

QString ToolPath(const QString& name) {
    return qEnvironmentVariable("TAVORA_TOOLS_DIR") + QLatin1Char('/') + name;
}

ToolRun RunTool(const QString& name, const QStringList& arguments) {
    QProcess process;
    process.start(ToolPath(name), arguments);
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
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

void UseCLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace tavora::test
