/*
 * Opens help pages by help file and context number and checks what the single help window then
 * shows. ShowHelp turns the file's name into a folder under help and the number into a page. All
 * tests share the window behind HelpWindow::Instance(), so it stays open from one test to the next
 * unless a test closes it. The pages are read from the program's directory, which must hold the
 * real help folder.
 */
#include "platform/HelpWindow.h"

#include "WindowKeys.h"
#include "platform/ProgramDir.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace tavora {

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensThePageOfTheContext_data() {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        // Every context the programs open has a page of its own.
        QTest::newRow("classroom console")
            << QStringLiteral("Tavora.hlp") << 100 << QStringLiteral("help/Tavora/100.html")
            << QStringLiteral("Tavora");
        QTest::newRow("simple dictionary")
            << QStringLiteral("Tavora.hlp") << 500 << QStringLiteral("help/Tavora/500.html")
            << QStringLiteral("Tavora");
        // The same number as the first row but another help file: the file's name alone decides
        // the folder.
        QTest::newRow("classroom run as a plain player")
            << QStringLiteral("Lindel.hlp") << 100 << QStringLiteral("help/Lindel/100.html")
            << QStringLiteral("Lindel");
        QTest::newRow("first run of Lindel")
            << QStringLiteral("Lindel.hlp") << 300 << QStringLiteral("help/Lindel/300.html")
            << QStringLiteral("Lindel");
        QTest::newRow("Lindel console")
            << QStringLiteral("Lindel.hlp") << 500 << QStringLiteral("help/Lindel/500.html")
            << QStringLiteral("Lindel");
        // A number without a page falls back to the index of its own help file.
        QTest::newRow("context without a page")
            << QStringLiteral("Lindel.hlp") << 999 << QStringLiteral("help/Lindel/index.html")
            << QStringLiteral("Lindel");
    }

    void opensThePageOfTheContext() {
        QFETCH(QString, helpFile);
        QFETCH(int, context);
        QFETCH(QString, page);
        QFETCH(QString, title);
        ShowHelp(ProgramDir() + helpFile, context);
        HelpWindow* window = HelpWindow::Instance();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QVERIFY(window->windowTitle().startsWith(title));
        // For Lindel.hlp and 300 this is help/Lindel/300.html under the program's directory.
        QCOMPARE(window->source().toLocalFile(), ProgramDir() + page);
        QVERIFY(window->toPlainText().contains(title));
    }

    void oneWindowServesEveryCall() {
        ShowHelp(ProgramDir() + QStringLiteral("Tavora.hlp"), 100);
        HelpWindow* first = HelpWindow::Instance();
        ShowHelp(ProgramDir() + QStringLiteral("Lindel.hlp"), 500);
        QCOMPARE(HelpWindow::Instance(), first);
        // Instance() returning the same pointer would not reveal a second window, so the top-level
        // widgets are counted as well.
        int windows = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            windows += qobject_cast<HelpWindow*>(widget) != nullptr;
        QCOMPARE(windows, 1);
    }

    void linksLeadFromPageToPage() {
        // The first link of a page is its way back to the contents, followed from the keyboard.
        ShowHelp(ProgramDir() + QStringLiteral("Lindel.hlp"), 300);
        HelpWindow* window = HelpWindow::Instance();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setFocus();
        // Tab moves to the first link of the page and Return follows it, which needs the window
        // shown and focused.
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(window->source().toLocalFile(), ProgramDir() + "help/Lindel/index.html");
        QVERIFY(window->toPlainText().contains(QStringLiteral("說明目錄")));
        // Goes back through the history, so following the link must have added to it and not
        // replaced the page.
        window->backward();
        QCOMPARE(window->source().toLocalFile(), ProgramDir() + "help/Lindel/300.html");
    }

    void everyLinkFindsItsPage() {
        const QDir help(ProgramDir() + QStringLiteral("help"));
        // Captures what stands between the quotes, and that whole text is then taken as a file
        // name. A link with a fragment or a web address would therefore fail the check.
        const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        int links = 0;
        QDirIterator pages(help.path(), {QStringLiteral("*.html")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (pages.hasNext()) {
            const QString page = pages.next();
            QFile file(page);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& link : href.globalMatch(text)) {
                // Links are resolved from the folder of the page they stand on: index.html in
                // help/Lindel/300.html leads to help/Lindel/index.html.
                const QString target = QFileInfo(page).dir().filePath(link.captured(1));
                QVERIFY2(QFileInfo(target).isFile(), qPrintable(page + " -> " + target));
                ++links;
            }
        }
        // Keeps the test from passing on nothing, as it would if no page were found or the pattern
        // matched no link.
        QVERIFY(links >= 10);
    }

    void escAndCtrlWCloseItAndItOpensBesideTheAskingWindow() {
        for (const QKeySequence& key :
             {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
            // A new asking window for each key, gone at the end of the round.
            QWidget console;
            console.setGeometry(10, 10, 120, 100); // room for the help on its right, even offscreen
            console.show();
            console.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&console));
            // The place beside the asking window is checked on a fresh opening, so a window left
            // open elsewhere must not be reused as it stands.
            HelpWindow::Instance()->close(); // the earlier cases left it open
            ShowHelp(ProgramDir() + QStringLiteral("Tavora.hlp"), 100);
            HelpWindow* window = HelpWindow::Instance();
            QVERIFY(!window->frameGeometry().intersects(console.frameGeometry()));
            QVERIFY(test::ClosesOnKey(*window, key));
        }
    }

    void missingHelpSaysSoInTheWindow() {
        // Neither a folder nor an index exists for this name, so there is no page to fall back to.
        // The window still opens, and its title comes from the file's name.
        ShowHelp(ProgramDir() + QStringLiteral("Nothing.hlp"), 7);
        HelpWindow* window = HelpWindow::Instance();
        QVERIFY(window->isVisible());
        QVERIFY(window->toPlainText().contains(QStringLiteral("找不到")));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Nothing")));
    }
};

} // namespace tavora

QTEST_MAIN(tavora::HelpWindowTest)
#include "HelpWindowTest.moc"
