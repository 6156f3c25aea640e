#include "study/HiddenWords.h"
#include "study/Hide.h"
#include "study/ReptTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace tavora;

class StudyDialogsTest : public QObject {
    Q_OBJECT

private:
    // Runs `steps` on the modal dialog once it is shown.
    template <typename Dialog, typename Steps> static void WhenShown(Steps steps) {
        QTimer::singleShot(0, [steps] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            steps(dialog);
        });
    }

private slots:
    void repeatCountAcceptsTwoToFifty() {
        TfrmRepeatTime dialog;
        for (const auto& [typed, accepted] : {std::pair{7, true}, {50, true}, {2, true}}) {
            Study.RepeatTimes = 2;
            WhenShown<TfrmRepeatTime>([typed = typed](TfrmRepeatTime* d) {
                QCOMPARE(d->sedTimes->value(), 6);
                d->sedTimes->setValue(typed);
                d->bbnOk->click();
            });
            QCOMPARE(dialog.exec() == QDialog::Accepted, accepted);
            QCOMPARE(Study.RepeatTimes, typed);
        }
    }

    void repeatCountBoxHoldsOnlyTwoToFifty() {
        TfrmRepeatTime dialog;
        for (const auto& [set, held] :
             {std::pair{0, 2}, {1, 2}, {2, 2}, {50, 50}, {51, 50}, {99, 50}}) {
            dialog.sedTimes->setValue(set);
            QCOMPARE(dialog.sedTimes->value(), held);
        }
    }

    void repeatCountRefusesOtherValuesAndStaysOpen() {
        TfrmRepeatTime dialog;
        Study.RepeatTimes = 3;
        WhenShown<TfrmRepeatTime>([](TfrmRepeatTime* d) {
            for (const int typed : {1, 51, 0}) {
                // Pasted, as typing such a number is refused key by key.
                d->sedTimes->findChild<QLineEdit*>()->setText(QString::number(typed));
                d->bbnOk->click();
                QVERIFY(d->isVisible());
            }
            d->bbnCancel->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(Study.RepeatTimes, 3);
    }

    void setHideStoresTheSettingsOnOk() {
        Study.HidePercent = 30;
        Study.HideSymbol = "_";
        Study.HideUnit = HideWholeWords;
        WhenShown<TfrmSetHide>([](TfrmSetHide* d) {
            QCOMPARE(d->sedPercent->value(), 30);
            QCOMPARE(d->cmbSymbol->currentText(), QString("_"));
            QVERIFY(d->rbnWord->isChecked());
            d->sedPercent->setValue(50);
            d->cmbSymbol->setEditText("*");
            d->rbnLetter->setChecked(true);
            d->bbnOk->click();
        });
        TfrmSetHide::Edit(nullptr);
        QCOMPARE(Study.HidePercent, 50);
        QCOMPARE(Study.HideSymbol, QString("*"));
        QCOMPARE(Study.HideUnit, int(HideSingleLetters));
    }

    void setHideCountsAnEmptiedPercentageAsZero_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter in the box") << true;
        QTest::newRow("OK clicked") << false;
    }
    void setHideCountsAnEmptiedPercentageAsZero() {
        QFETCH(bool, byEnter);
        Study.HidePercent = 30;
        Study.HideSymbol = "_";
        WhenShown<TfrmSetHide>([byEnter](TfrmSetHide* d) {
            d->sedPercent->selectAll();
            QTest::keyClick(d->sedPercent, Qt::Key_Backspace);
            QCOMPARE(d->sedPercent->text(), QString());
            if (byEnter)
                QTest::keyClick(d->sedPercent, Qt::Key_Return);
            else
                d->bbnOk->click();
            if (d->isVisible()) // not closed by OK: fail on the stored value, not on a hang
                d->reject();
        });
        TfrmSetHide::Edit(nullptr);
        QCOMPARE(Study.HidePercent, 0);
        QCOMPARE(Study.HideSymbol, QString("_"));
    }

    void setHideRefusesAnEmptySymbolAndCancelStoresNothing() {
        Study.HidePercent = 30;
        Study.HideSymbol = "_";
        QStringList messages;
        TfrmSetHide::ShowMessage = [&messages](QWidget*, const QString& text) { messages << text; };
        WhenShown<TfrmSetHide>([](TfrmSetHide* d) {
            d->sedPercent->setValue(60);
            d->cmbSymbol->setEditText("");
            d->bbnOk->click();
        });
        TfrmSetHide::Edit(nullptr);
        QCOMPARE(messages, QStringList{"必需有替代符號!"});
        QCOMPARE(Study.HidePercent, 30);

        WhenShown<TfrmSetHide>([](TfrmSetHide* d) {
            d->sedPercent->setValue(60);
            d->bbnCancel->click();
        });
        TfrmSetHide::Edit(nullptr);
        QCOMPARE(Study.HidePercent, 30);
        QCOMPARE(Study.HideSymbol, QString("_"));
    }
};

QTEST_MAIN(StudyDialogsTest)
#include "StudyDialogsTest.moc"
