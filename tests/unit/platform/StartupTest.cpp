/*
 * Covers two things a user meets at start: Qt's standard dialogs in Traditional Chinese, and the
 * message shown when the settings file cannot be used. The first needs a full TApplication, since
 * the translations are looked up through it. The second only points TAVORA_REGISTRY at a file in a
 * temporary folder and looks at the text UnusableSettingsMessage returns, without opening a
 * window.
 */
#include "platform/Application.h"
#include "platform/UnusableSettings.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt's own buttons and dialogs speak the interface's language, not English.
TEST(Application, StandardDialogsAreInTraditionalChinese) {
    // Qt keeps a reference to argc and uses argv for as long as the application lives, so both are
    // declared ahead of app.
    int argc = 1;
    char name[] = "startup_test";
    char* argv[] = {name, nullptr};
    TApplication app(argc, argv);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("確定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    QFileDialog dialog;
    // A native dialog would have no Qt widgets inside, and the label looked up by its object name
    // could not be found.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("尋找於："));
}

class UnusableSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("TAVORA_REGISTRY", QFile::encodeName(file)); }
    void TearDown() override { qunsetenv("TAVORA_REGISTRY"); }

    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it.
    const QString file = dir.filePath(QStringLiteral("registry.db"));
};

// A settings file that is not a database is named with the reason and what to do, and is left
// as it was.
TEST_F(UnusableSettingsTest, ADamagedFileIsNamedWithWhatToDo) {
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    const QByteArray text(4096, 'x');
    damaged.write(text);
    // Closing puts the text on disk before the message function looks at the file.
    damaged.close();

    const std::optional<QString> message = UnusableSettingsMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->contains(QStringLiteral("設定檔 \"%1\" 無法使用 (").arg(file)))
        << message->toStdString();
    EXPECT_TRUE(message->contains(QStringLiteral("file is not a database")))
        << message->toStdString();
    EXPECT_TRUE(message->contains(QStringLiteral("將這個檔案移到別處"))) << message->toStdString();
    EXPECT_EQ(ReadAll(file), text);
}

TEST_F(UnusableSettingsTest, AGoodFileIsNotMentioned) {
    // Nothing was written here: a settings file that does not exist yet counts as usable.
    EXPECT_EQ(UnusableSettingsMessage(), std::nullopt);
}

} // namespace
} // namespace tavora
