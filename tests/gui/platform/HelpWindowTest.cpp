#include "platform/HelpWindow.h"

#include "platform/ProgramDir.h"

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
        QTest::newRow("classroom console")
            << QStringLiteral("Tavora.hlp") << 100 << QStringLiteral("help/Tavora/100.html")
            << QStringLiteral("Tavora");
        QTest::newRow("context without a page")
            << QStringLiteral("Lindel.hlp") << 300 << QStringLiteral("help/Lindel/index.html")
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
        QCOMPARE(window->source().toLocalFile(), ProgramDir() + page);
        QVERIFY(window->toPlainText().contains(title));
    }

    void oneWindowServesEveryCall() {
        ShowHelp(ProgramDir() + QStringLiteral("Tavora.hlp"), 100);
        HelpWindow* first = HelpWindow::Instance();
        ShowHelp(ProgramDir() + QStringLiteral("Lindel.hlp"), 500);
        QCOMPARE(HelpWindow::Instance(), first);
        int windows = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            windows += qobject_cast<HelpWindow*>(widget) != nullptr;
        QCOMPARE(windows, 1);
    }

    void missingHelpSaysSoInTheWindow() {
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
