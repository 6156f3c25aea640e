// The lookup history: which headwords it keeps, and how a choice reaches the window that opened it.
#include "dictionary/LookupHistory.h"

#include "dictionary/Dictionary.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace tavora;

namespace {

// The simple dictionary's part: an edit box, and the items it is given with whether the
// drop-down was still open then.
class Owner : public QWidget, public LookupHistoryOwner {
public:
    // Keeps a reference, not a copy, so the history must outlive the owner. The edit box sits at
    // (20, 30) and is 20 high; togglesUnderTheEditBox derives its expected position from these
    // numbers.
    explicit Owner(TfrmHistory& history) : history_(history) {
        edit = new QLineEdit(this);
        edit->setGeometry(20, 30, 100, 20);
    }
    // Samples the drop-down's visibility at the moment of delivery, since asking later could not
    // tell whether it closed before or after the call. The flag is overwritten by the next call,
    // so it describes the latest delivery.
    void HistoryItemChosen(const TWordItem& item) override {
        chosen.push_back(item);
        openWhenChosen = history_.isVisible();
    }

    // Child of this widget, so Qt deletes it together with the owner.
    QLineEdit* edit;
    std::vector<TWordItem> chosen;
    bool openWhenChosen = false;

private:
    TfrmHistory& history_;
};

// Reads the rows from top to bottom, so index 0 in the result is the newest headword.
QStringList Lines(const TfrmHistory& history) {
    QStringList lines;
    for (int i = 0; i < history.lstHistory->count(); ++i)
        lines << history.lstHistory->item(i)->text();
    return lines;
}

TWordItem Item(const std::string& text, int32_t recNo) {
    TWordItem item;
    item.Text = text;
    item.RecNo = recNo;
    return item;
}

} // namespace

class LookupHistoryTest : public QObject {
    Q_OBJECT
    // Not bound: the list's clicks stay silent.
    Dictionary dictionary_;
    std::unique_ptr<TfrmHistory> history_;

    // visualItemRect answers in viewport coordinates, which is why the tests send their clicks to
    // viewport() and not to the list itself. The row has to exist.
    QPoint LineCentre(int index) {
        return history_->lstHistory->visualItemRect(history_->lstHistory->item(index)).center();
    }

private slots:
    // Qt Test calls init() before each test function and cleanup() after it, so each one starts
    // with an empty list. dictionary_ is a plain member and is shared by them.
    void init() { history_ = std::make_unique<TfrmHistory>(dictionary_.Sounds()); }
    void cleanup() { history_.reset(); }

    void designSize() {
        QCOMPARE(history_->windowTitle(), QString::fromUtf8("查詢記錄"));
        QCOMPARE(history_->size(), QSize(189, 194));
        history_->Add(Item("apple", 3));
        history_->Add(Item("pear", 4));
        const QRect second = history_->lstHistory->visualItemRect(history_->lstHistory->item(1));
        // The second row starts exactly one ItemHeight down only if the first row has that height
        // and there is no gap above or between them.
        QCOMPARE(second.top(), TfrmHistory::ItemHeight);
        QCOMPARE(second.height(), TfrmHistory::ItemHeight);
    }

    void keepsTenDistinctHeadwordsNewestFirst() {
        history_->Add(Item("watch", 7));
        history_->Add(Item("apple", 3));
        history_->Add(Item("Watch", 8));
        // "Watch" matches "watch" without regard to case: the old line goes, and the new spelling
        // and record number 8 take its place at the top, leaving two lines.
        QCOMPARE(Lines(*history_), (QStringList{"Watch", "apple"}));
        QCOMPARE(history_->ItemAt(0).RecNo, 8);
        QCOMPARE(history_->ItemAt(1).RecNo, 3);

        // The eleventh distinct one pushes out the oldest.
        for (int i = 0; i < 9; ++i)
            history_->Add(Item("word" + std::to_string(i), 100 + i));
        // With word0 to word7 the list is full at ten: eight words, "Watch" and "apple". Adding
        // word8 drops "apple", which leaves "Watch" in the last place.
        QCOMPARE(history_->lstHistory->count(), 10);
        QCOMPARE(history_->ItemAt(0).Text, std::string("word8"));
        QCOMPARE(history_->ItemAt(9).Text, std::string("Watch"));

        // One already there moves up, and nothing else goes.
        history_->Add(Item("WORD0", 200));
        // word0 stood at index 8, just above "Watch". Its move to the front shifts the eight lines
        // before it down by one, so "Watch" stays at index 9.
        QCOMPARE(history_->lstHistory->count(), 10);
        QCOMPARE(history_->ItemAt(0).Text, std::string("WORD0"));
        QCOMPARE(history_->ItemAt(0).RecNo, 200);
        QCOMPARE(history_->ItemAt(9).Text, std::string("Watch"));
    }

    void togglesUnderTheEditBox() {
        Owner owner(*history_);
        owner.move(200, 100);
        owner.show();
        history_->Toggle(&owner, owner.edit);
        QVERIFY(history_->isVisible());
        // The drop-down opens 4 pixels left of the edit box and 2 below its bottom edge: (16, 52)
        // in the owner, mapped to the screen.
        QCOMPARE(history_->pos(), owner.mapToGlobal(QPoint(20 - 4, 30 + 20 + 2)));
        history_->Toggle(&owner, owner.edit);
        QVERIFY(!history_->isVisible());
    }

    void choosingALineReachesTheOwnerAfterTheDropDownClosed() {
        history_->Add(Item("watch", 7));
        history_->Add(Item("apple", 3));
        Owner owner(*history_);
        history_->Toggle(&owner, owner.edit);
        QTest::mouseClick(history_->lstHistory->viewport(), Qt::LeftButton, Qt::NoModifier,
                          LineCentre(1));
        QVERIFY(!history_->isVisible());
        QVERIFY(owner.chosen.empty()); // not before the drop-down's own events are done
        // Delivery needs the event loop, which QTRY_COMPARE keeps running until the item arrives;
        // a plain QCOMPARE would still see an empty vector.
        QTRY_COMPARE(owner.chosen.size(), std::size_t(1));
        QCOMPARE(owner.chosen[0].Text, std::string("watch"));
        QCOMPARE(owner.chosen[0].RecNo, 7);
        // Means something only after the size check above, because the flag is also false when
        // nothing was delivered.
        QVERIFY(!owner.openWhenChosen);

        // The owner gets at most 40 bytes of a line.
        history_->Add(Item(std::string(50, 'a'), 9));
        // The earlier click closed the drop-down, so this toggle opens it again.
        history_->Toggle(&owner, owner.edit);
        QTest::mouseClick(history_->lstHistory->viewport(), Qt::LeftButton, Qt::NoModifier,
                          LineCentre(0));
        QTRY_COMPARE(owner.chosen.size(), std::size_t(2));
        QCOMPARE(owner.chosen[1].Text, std::string(40, 'a'));
    }

    void clickBelowTheLastLineClosesWithoutChoosing() {
        history_->Add(Item("watch", 7));
        history_->Add(Item("apple", 3));
        Owner owner(*history_);
        history_->Toggle(&owner, owner.edit);
        // Two rows fill the heights 0 to 2 * ItemHeight - 1, so 3 pixels further down there is no
        // item under the mouse.
        QTest::mouseClick(history_->lstHistory->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 2 * TfrmHistory::ItemHeight + 3));
        QVERIFY(!history_->isVisible());
        // Gives a queued delivery time to arrive; without the wait the vector would be empty even
        // if a choice had been made.
        QTest::qWait(50);
        QVERIFY(owner.chosen.empty());
    }

    void ownerGoneBeforeDeliveryIsNoFault() {
        history_->Add(Item("watch", 7));
        // Held by pointer so that the test can destroy the owner between the click and the
        // delivery.
        auto owner = std::make_unique<Owner>(*history_);
        history_->Toggle(owner.get(), owner->edit);
        QTest::mouseClick(history_->lstHistory->viewport(), Qt::LeftButton, Qt::NoModifier,
                          LineCentre(0));
        owner.reset();
        QTest::qWait(50);
        QVERIFY(!history_->isVisible());
    }

    void enterEscAndSpaceClose() {
        history_->Add(Item("watch", 7));
        Owner owner(*history_);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
            history_->Toggle(&owner, owner.edit);
            // Shows that the previous key really closed the drop-down, as Toggle would otherwise
            // have hidden it here.
            QVERIFY(history_->isVisible());
            QTest::keyClick(history_->lstHistory, key);
            QVERIFY2(!history_->isVisible(), qPrintable(QString::number(key)));
        }
        QTest::qWait(50);
        QVERIFY(owner.chosen.empty());
    }

    // Uses the history reached through dictionary_ after CreatePopups, not the one that init()
    // makes, so history_ plays no part here.
    void programWideHistory() {
        QWidget console;
        dictionary_.CreatePopups(&console);
        QVERIFY(dictionary_.LookupHistory() != nullptr);
        dictionary_.AddToLookupHistory(Item("watch", 7));
        QCOMPARE(Lines(*dictionary_.LookupHistory()), QStringList{"watch"});
        Owner owner(*dictionary_.LookupHistory());
        dictionary_.ToggleLookupHistory(&owner, owner.edit);
        QVERIFY(dictionary_.LookupHistory()->isVisible());
        dictionary_.ToggleLookupHistory(&owner, owner.edit);
        QVERIFY(!dictionary_.LookupHistory()->isVisible());
    }
};

// Supplies main(). The test class with Q_OBJECT is defined in this .cpp, so its moc output has to
// be included below.
QTEST_MAIN(LookupHistoryTest)
#include "LookupHistoryTest.moc"
