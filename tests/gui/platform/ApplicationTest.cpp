/*
 * Checks that an exception leaving an event handler ends up in a message box and the event loop
 * carries on. The tests run under TApplication, which main creates before the test object, so its
 * start-up work is done by the time they begin. One timer throws, another reads and closes the
 * box, and a third shows that events still arrive.
 */
#include "platform/Application.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <stdexcept>

namespace tavora {

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    // QApplication takes the locale from the environment on Unix, where a decimal comma would
    // change how C functions read and write numbers.
    void numbersAreFormattedTheCWay() {
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    }

    void escapedExceptionIsShownAndTheProgramGoesOn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expectedText");
        QTest::newRow("std::exception") << 0 << QStringLiteral("找不到影片檔");
        QTest::newRow("anything else") << 1 << QStringLiteral("發生未預期的錯誤。");
    }

    void escapedExceptionIsShownAndTheProgramGoesOn() {
        QFETCH(int, kind);
        QFETCH(QString, expectedText);
        QApplication::setApplicationDisplayName(QStringLiteral("Tavora V1.2.1"));

        QString shownText;
        QString shownTitle;
        // The box is modal; close it from outside once it is up, as a user would.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownText = box->text();
            shownTitle = box->windowTitle();
            box->accept();
        });
        closer.start(10);

        // Thrown from a timer so that it escapes into event delivery; thrown directly, it would
        // leave the test function instead.
        QTimer::singleShot(0, [kind] {
            if (kind == 0)
                throw std::runtime_error("找不到影片檔");
            throw 42;
        });
        bool later = false;
        // Due after the throwing timer, so it fires only if the loop survived.
        QTimer::singleShot(1, [&] { later = true; });

        QTRY_COMPARE(shownText, expectedText);
        QCOMPARE(shownTitle, QStringLiteral("Tavora V1.2.1"));
        QTRY_VERIFY(later);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

} // namespace tavora

int main(int argc, char** argv) {
    tavora::TApplication app(argc, argv);
    tavora::ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
