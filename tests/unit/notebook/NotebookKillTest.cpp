// A program killed at any moment loses no look-up the notebook confirmed, and leaves a sound
// file.
#include "NotebookTestFiles.h"
#include "notebook/WordNotebook.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// The last number the writer printed on a whole line; -1 for none.
qint64 LastConfirmed(const QByteArray& output) {
    // The kill can fall in the middle of a print, so whatever follows the last newline is dropped:
    // "12\n13\n1" gives 13.
    const QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
    return lines.isEmpty() || lines.last().isEmpty() ? -1 : lines.last().toLongLong();
}

TEST(NotebookKillTest, EveryConfirmedLookupSurvivesAKill) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("notebook.db");
    // The seed is shown with a failure, so that the same kill delays can be drawn again.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    constexpr qint64 kRound = 1000000;
    QList<std::pair<qint64, qint64>> confirmed; // first and last of each round

    // Rounds start a million numbers apart, so their words do not collide: round 2 begins at
    // w2000000.
    for (qint64 round = 0; round < 5; ++round) {
        QProcess writer;
        writer.start(TAVORA_NOTEBOOK_WRITER, {path, QString::number(round * kRound)});
        ASSERT_TRUE(writer.waitForStarted());
        // Without this wait the kill could come before anything was confirmed.
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(random.bounded(10, 400));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
        const qint64 last = LastConfirmed(writer.readAllStandardOutput());
        ASSERT_GE(last, round * kRound);
        confirmed << std::pair{round * kRound, last};

        WordNotebook notebook;
        ASSERT_EQ(notebook.Open(path), std::nullopt);
        // Words of earlier rounds are checked again, because a later kill must not cost them
        // either.
        for (const auto& [first, end] : confirmed) {
            for (qint64 n = first; n <= end; ++n)
                ASSERT_EQ(notebook.StatusOf(QStringLiteral("w%1").arg(n)), WordStatus::New)
                    << "w" << n << " of round " << round;
        }
        // The text filter also finds parts of words, but no word recorded so far is longer and
        // begins with the highest confirmed number. The start time shows that the sentence
        // survived with its word.
        const QList<NotebookWord> words = notebook.Words({{}, {}, QStringLiteral("w%1").arg(last)});
        ASSERT_FALSE(words.isEmpty());
        EXPECT_EQ(words.first().Sentences.value(0).StartMs, last * 1000);
        EXPECT_EQ(test::IntegrityCheck(path), "ok");
    }
}

} // namespace
} // namespace tavora
