// The demo film's subtitles printed as a hand-out: every English sentence, in order, on framed
// and numbered pages.
#include "PrintedPages.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

TEST(DemoPrinting, HandOutHoldsEverySentenceInOrder) {
    QFile dialogue(QStringLiteral(DEMO_SOURCE_DIR "/dialogue.tsv"));
    ASSERT_TRUE(dialogue.open(QIODevice::ReadOnly));
    QStringList english;
    for (const QByteArray& line : dialogue.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            english.append(QString::fromUtf8(line).split('\t').value(1));
    ASSERT_GE(english.size(), 10);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("demo.pdf"));
    const auto run = test::RunTool("subtool", {"print", QStringLiteral(DEMO_SUBTITLE_BASE), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QStringList pages = test::PdfPages(pdf);
    ASSERT_GE(pages.size(), 1);
    ExpectFramedPages(pages);
    ExpectInOrder(Body(pages), english);
}

} // namespace
} // namespace tavora
