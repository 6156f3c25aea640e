// The pop-up's notebook status buttons: shown only when asked, the word's status checked, a
// press reported.
#include "WidgetLookup.h"
#include "dictionary/PopUp.h"
#include "study/MLField.h"

#include <QTest>
#include <QToolButton>

using namespace tavora;
using tavora::test::Child;

// Every test gets a new pop-up, because whether the row is shown and which button is checked are
// states that last from one entry to the next.
class PopUpStatusTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TfrmPopUp> popUp_;
    QList<WordStatus> chosen_;

    QWidget* Row() { return Child<QWidget>(popUp_.get(), "pnlStatus"); }
    QToolButton* Button(const char* name) { return Child<QToolButton>(popUp_.get(), name); }
    // Always in the order New, Learning, Known, which the expected lists below follow.
    QList<bool> Checked() {
        return {Button("btnStatusNew")->isChecked(), Button("btnStatusLearning")->isChecked(),
                Button("btnStatusKnown")->isChecked()};
    }
    // Byte 2 separates the three parts of the entry. A hex escape takes in every hex digit after
    // it, so a part starting with a digit or a letter from a to f would need its string literal
    // split there.
    void Show() { popUp_->ShowEntry("watch", "n\x02wAtS\x02to look at"); }

private slots:
    void init() {
        popUp_ = std::make_unique<TfrmPopUp>();
        // A fixed pointer position and screen area, so placement and height do not depend on the
        // machine's real screen.
        popUp_->SetScreen({[] { return QPoint(300, 200); },
                           [](const QPoint&) { return QRect(0, 0, 1280, 1024); }});
        chosen_.clear();
        connect(popUp_.get(), &TfrmPopUp::StatusChosen,
                [this](WordStatus status) { chosen_ << status; });
    }
    void cleanup() { popUp_.reset(); }

    void hiddenUntilTheNotebookIsOn() {
        Show();
        QVERIFY(Row()->isHidden());
        // The height without the row, the base for both height checks below.
        const int plainHeight = popUp_->height();
        // No status still shows the row, only with nothing checked. Show is called again after
        // each switch, so the heights compared are those of an entry newly shown.
        popUp_->ShowStatusButtons(std::nullopt);
        Show();
        QVERIFY(Row()->isVisible());
        QCOMPARE(Checked(), (QList<bool>{false, false, false}));
        // The row gets room of its own under the entry.
        QCOMPARE(popUp_->height(), plainHeight + Row()->height());
        QVERIFY(popUp_->outMean->geometry().bottom() < Row()->geometry().top());
        QCOMPARE(Button("btnStatusNew")->text(), QString("新字"));
        QCOMPARE(Button("btnStatusLearning")->text(), QString("學習中"));
        QCOMPARE(Button("btnStatusKnown")->text(), QString("已認識"));

        popUp_->HideStatusButtons();
        Show();
        QVERIFY(Row()->isHidden());
        QCOMPARE(popUp_->height(), plainHeight);
    }

    void showsTheStatusAndReportsAPress() {
        const struct {
            std::optional<WordStatus> current;
            QList<bool> checked;
        } cases[] = {
            {WordStatus::New, {true, false, false}},
            {WordStatus::Learning, {false, true, false}},
            {WordStatus::Known, {false, false, true}},
            {std::nullopt, {false, false, false}},
        };
        // One pop-up goes through all the cases, so each must also undo the one before. The last
        // has to clear Known, which leaves no button checked before the presses.
        for (const auto& c : cases) {
            popUp_->ShowStatusButtons(c.current);
            Show();
            QCOMPARE(Checked(), c.checked);
        }
        QTest::mouseClick(Button("btnStatusLearning"), Qt::LeftButton);
        QCOMPARE(chosen_, QList<WordStatus>{WordStatus::Learning});
        // The press itself moves the check mark; nobody calls ShowStatusButtons in between.
        QCOMPARE(Checked(), (QList<bool>{false, true, false}));
        QTest::mouseClick(Button("btnStatusKnown"), Qt::LeftButton);
        // Two presses, two reports: unchecking Learning must not report anything.
        QCOMPARE(chosen_, (QList<WordStatus>{WordStatus::Learning, WordStatus::Known}));
        QCOMPARE(Checked(), (QList<bool>{false, false, true}));
        // Pressing a button does not put the pop-up away.
        QVERIFY(popUp_->isVisible());
    }
};

QTEST_MAIN(PopUpStatusTest)
#include "PopUpStatusTest.moc"
