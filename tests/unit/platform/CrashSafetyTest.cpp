// Stored settings survive a program killed at any moment: every write the program saw finish is
// in the registry, and a profile is always either its old or its new text.
#include "CoreApplication.h"
#include "platform/ProfileIni.h"
#include "platform/Registry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

namespace tavora {
namespace {

constexpr int kRounds = 8;

struct Kill {
    std::vector<uint32_t> confirmed; // the numbers the writer printed before it died
};

// Starts the writer, lets it run for a random number of milliseconds after its first write, kills
// it with SIGKILL and collects what it had confirmed.
Kill RunAndKill(const QString& mode, const QString& file, uint32_t first, std::mt19937& random) {
    EnsureCoreApplication();
    QProcess writer;
    writer.start(QStringLiteral(SETTINGS_WRITER), {mode, file, QString::number(first)});
    EXPECT_TRUE(writer.waitForStarted());
    EXPECT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().constData();
    QThread::msleep(std::uniform_int_distribution<unsigned>(0, 120)(random));
    writer.kill();
    EXPECT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
    Kill kill;
    for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
        // A line cut by the kill is not a confirmation.
        if (!line.isEmpty())
            kill.confirmed.push_back(line.toUInt());
    }
    if (!kill.confirmed.empty() && kill.confirmed.back() < first)
        kill.confirmed.pop_back();
    return kill;
}

std::mt19937 SeededRandom() {
    const unsigned seed = std::random_device{}();
    std::printf("random seed %u\n", seed);
    return std::mt19937(seed);
}

TEST(CrashSafetyTest, RegistryKeepsEveryConfirmedWrite) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("registry.db"));
    std::mt19937 random = SeededRandom();
    std::vector<uint32_t> confirmed;
    uint32_t next = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Kill kill = RunAndKill(QStringLiteral("registry"), file, next, random);
        ASSERT_FALSE(kill.confirmed.empty()) << "round " << round;
        confirmed.insert(confirmed.end(), kill.confirmed.begin(), kill.confirmed.end());
        // The write under way may or may not have landed; the next round starts after it.
        next = kill.confirmed.back() + 2;

        Registry registry(file);
        ASSERT_TRUE(registry.IsUsable()) << "round " << round;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\CrashTest"), false));
        for (const uint32_t n : confirmed)
            ASSERT_EQ(registry.TryReadInteger(QStringLiteral("V%1").arg(n)), n)
                << "round " << round;
        const std::optional<uint32_t> last = registry.TryReadInteger(QStringLiteral("Last"));
        ASSERT_TRUE(last.has_value());
        EXPECT_GE(*last, kill.confirmed.back());
        EXPECT_LE(*last, kill.confirmed.back() + 1);
    }
}

QByteArray Contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The profile after writing Counter=n into the starting text.
QByteArray ProfileWith(const QByteArray& start, uint32_t n) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("expected.ini"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(start);
    f.close();
    ProfileIni(file).WriteString("Options", "Counter", QByteArray::number(n));
    return Contents(file);
}

TEST(CrashSafetyTest, ProfileIsAlwaysTheOldOrTheNewText) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tavora.ini"));
    // A long file, so that a write in place would be caught half done.
    QByteArray start = "[Options]\r\nCounter=start\r\n[Films]\r\n";
    for (int i = 0; i < 4000; ++i)
        start += "Film" + QByteArray::number(i) + "=a film the classroom has seen\r\n";
    std::mt19937 random = SeededRandom();
    uint32_t next = 0;
    for (int round = 0; round < kRounds; ++round) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(start);
        f.close();
        const Kill kill = RunAndKill(QStringLiteral("profile"), file, next, random);
        ASSERT_FALSE(kill.confirmed.empty()) << "round " << round;
        const uint32_t last = kill.confirmed.back();
        const QByteArray text = Contents(file);
        EXPECT_TRUE(text == ProfileWith(start, last) || text == ProfileWith(start, last + 1))
            << "round " << round << ": a mix after write " << last << ", " << text.size()
            << " bytes";
        next = last + 2;
    }
}

} // namespace
} // namespace tavora
