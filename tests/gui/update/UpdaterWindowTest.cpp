/*
 * Drives the updater dialog with real key presses and checks what lands on disk. Each test packs
 * its own executable into one or both .fak packages in a temporary folder, opens TForm1 on that
 * folder and a second one, then presses Enter or Escape and compares the written files, the
 * message texts and the dialog's state. Both folders live as long as the test object, so init()
 * has to clear them between tests. A MessageBoxAnswerer must exist before Enter is pressed,
 * because the box it closes would otherwise hold up the test.
 */
#include "TestSupport.h"
#include "update/UMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using tavora::update::TForm1;

namespace {

// A file that cannot be opened reads as empty, so a comparison with the executable's bytes also
// fails when the file was never written.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next message box with OK and remembers its text.
class MessageBoxAnswerer : public QObject {
public:
    // Polls every 20 ms from the event loop, since the key press that led to the box does not
    // return to the test while the box is open.
    MessageBoxAnswerer() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts_ << box->text();
                box->accept();
            }
        });
        timer_.start();
    }
    QStringList Texts() const { return texts_; }

private:
    QTimer timer_;
    QStringList texts_;
};

} // namespace

class UpdaterWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir updaterDir_;
    QTemporaryDir destination_;
    QByteArray image_;

    // Wraps this test's own executable into a package with the real package tool.
    void MakePackage(const QString& name) {
        const tavora::test::ToolRun run = tavora::test::RunTool(
            "mkfak", {QCoreApplication::applicationFilePath(), updaterDir_.filePath(name)});
        // On failure QCOMPARE returns from this helper only; the calling test carries on.
        QCOMPARE(run.exitCode, 0);
    }

    void PressKey(TForm1& form, Qt::Key key) {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Falls back to the form itself when no child holds the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keyClick(target, key);
    }

private slots:
    void init() {
        for (const char* name : {"Lindel.fak", "Tavora.fak"})
            QFile::remove(updaterDir_.filePath(name));
        for (const char* name : {"Lindel", "Tavora"})
            QFile::remove(destination_.filePath(name));
        image_ = ReadAll(QCoreApplication::applicationFilePath());
    }

    void enterWithOnlyLindelPackageWritesLindel() {
        MakePackage("Lindel.fak");
        TForm1 form(updaterDir_.path(), destination_.path());
        QCOMPARE(form.windowTitle(), QString("Lindel更新程式"));
        QCOMPARE(form.Destination(), destination_.path());

        MessageBoxAnswerer answerer;
        PressKey(form, Qt::Key_Return);

        QCOMPARE(ReadAll(destination_.filePath("Lindel")), image_);
        // The package is the program's bytes plus 20 bytes of header: a program of 1000 bytes
        // makes a package of 1020.
        QCOMPARE(QFileInfo(destination_.filePath("Lindel")).size(),
                 QFileInfo(updaterDir_.filePath("Lindel.fak")).size() - 20);
        QVERIFY(!QFile::exists(destination_.filePath("Tavora")));
        QCOMPARE(answerer.Texts(), QStringList{"更新完成."});
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void withBothPackagesBothAreWritten() {
        MakePackage("Lindel.fak");
        MakePackage("Tavora.fak");
        // A destination ending in a slash must lead to the same target files as one without.
        TForm1 form(updaterDir_.path(), destination_.path() + "/");
        QCOMPARE(form.windowTitle(), QString("Tavora更新程式"));

        MessageBoxAnswerer answerer;
        PressKey(form, Qt::Key_Return);

        QCOMPARE(ReadAll(destination_.filePath("Lindel")), image_);
        QCOMPARE(ReadAll(destination_.filePath("Tavora")), image_);
        QCOMPARE(answerer.Texts(), QStringList{"更新完成."});
    }

    void escapeTouchesNothing() {
        MakePackage("Lindel.fak");
        QFile old(destination_.filePath("Lindel"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        TForm1 form(updaterDir_.path(), destination_.path());

        PressKey(form, Qt::Key_Escape);

        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(ReadAll(destination_.filePath("Lindel")), QByteArray("old"));
    }

    void missingLindelPackageReportsAndCopiesNothingFurther() {
        MakePackage("Tavora.fak");
        TForm1 form(updaterDir_.path(), destination_.path());

        MessageBoxAnswerer answerer;
        PressKey(form, Qt::Key_Return);

        // Lindel.fak is required where Tavora.fak is optional: one message names it, and the
        // window stays open instead of closing as accepted.
        QCOMPARE(answerer.Texts().size(), 1);
        QVERIFY(answerer.Texts().first().contains("Lindel.fak"));
        QVERIFY(!QFile::exists(destination_.filePath("Tavora")));
        QVERIFY(form.isVisible());
    }

    // A Tavora.fak cut short after its header and ten bytes: neither player is replaced, the
    // message names the package, and the update is not called complete.
    void badSecondPackageReplacesNothing() {
        MakePackage("Lindel.fak");
        QFile lindelPackage(updaterDir_.filePath("Lindel.fak"));
        QVERIFY(lindelPackage.open(QIODevice::ReadOnly));
        QFile tavoraPackage(updaterDir_.filePath("Tavora.fak"));
        QVERIFY(tavoraPackage.open(QIODevice::WriteOnly));
        // 30 bytes are the 20 of the header and the first 10 of the contents, so the header is
        // whole and the contents are not.
        tavoraPackage.write(lindelPackage.read(30));
        tavoraPackage.close();
        QFile old(destination_.filePath("Lindel"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        TForm1 form(updaterDir_.path(), destination_.path());

        MessageBoxAnswerer answerer;
        PressKey(form, Qt::Key_Return);

        QCOMPARE(answerer.Texts().size(), 1);
        QVERIFY2(answerer.Texts().first().contains("Tavora.fak"), qPrintable(answerer.Texts()[0]));
        QVERIFY(!answerer.Texts().contains("更新完成."));
        QCOMPARE(ReadAll(destination_.filePath("Lindel")), QByteArray("old"));
        QVERIFY(!QFile::exists(destination_.filePath("Tavora")));
        // Neither a partly written Tavora nor a working file may be left beside the old Lindel.
        QCOMPARE(QDir(destination_.path()).entryList(QDir::Files), QStringList{"Lindel"});
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(UpdaterWindowTest)
#include "UpdaterWindowTest.moc"
