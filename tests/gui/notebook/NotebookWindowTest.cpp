// The notebook window on a notebook of its own: filters, sorting, status changes, removal and
// the request to play a sentence.
#include "WidgetLookup.h"
#include "core/Discovery.h"
#include "notebook/Notebook.h"
#include "notebook/WordNotebook.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tavora;
using tavora::test::Child;

namespace {

// Base of the lookup times. Record adds its minutes to it, so 30 stands for 09:30 UTC, and the
// order of last lookups rests on those offsets, not on the clock of the machine.
const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// Answers the next message box with the button, as the learner would.
void AnswerNextMessageBox(QMessageBox::StandardButton answer) {
    // Has to be called before the click or key that opens the box. A modal box holds its caller
    // until it is closed, so the answer must come from a timer that fires inside the box's own
    // event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(answer)->click();
            // Ends the polling, so a later box waits for an answer of its own. The timer is still
            // sending its signal here, which is why it is deleted later and not at once.
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// The texts come in the order of the rows, so one comparison checks both which words are listed
// and how they are sorted.
QStringList Column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Replaces the selection with the rows whose first column is among the words. Words the list does
// not show are passed over.
void Select(QTreeWidget* list, const QStringList& words) {
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (words.contains(item->text(0))) {
            // Select adds the row to the selection, where setCurrentItem without a flag could drop
            // the rows chosen before it. The last match also becomes the current item.
            list->setCurrentItem(item, 0, QItemSelectionModel::Select);
        }
    }
}

} // namespace

class NotebookWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;
    // The window is built on this notebook, so the notebook is made first and taken down last.
    std::unique_ptr<WordNotebook> notebook_;
    std::unique_ptr<TfrmNotebook> window_;
    // What the window asked to have played, oldest first. The connection made in init fills it.
    QList<MetSentence> played_;

    QTreeWidget* Words() { return Child<QTreeWidget>(window_.get(), "lvwWords"); }
    QTreeWidget* Sentences() { return Child<QTreeWidget>(window_.get(), "lvwSentences"); }
    // Stores one lookup of a word as met in a sentence, filed under its headword. The part of
    // speech and meaning are fillers, the same for every word, so they cannot tell words apart in
    // a search.
    void Record(const QString& word, const QString& headword, const MetSentence& sentence,
                int minutes) {
        QCOMPARE(notebook_->RecordLookup({word, headword, "n. x", "x", sentence},
                                         kMonday.addSecs(60 * minutes)),
                 std::nullopt);
    }

private slots:
    void init() {
        notebook_ = std::make_unique<WordNotebook>();
        // The folder is shared by all the tests, so each opens a file named after its own function
        // and starts without the words of the others.
        QCOMPARE(
            notebook_->Open(folder_.filePath(QString("%1.db").arg(QTest::currentTestFunction()))),
            std::nullopt);
        // Six lookups make three headwords: apple has 1, cat 3 and run 2. Their last lookups are
        // at 30, 25 and 45 minutes. The sorting test depends on these numbers, so a lookup added
        // here changes its expected orders.
        Record("apple", "apple", {"film.mpg1", 1000, 2000, "An apple.", "一個蘋果。"}, 30);
        Record("cat", "cat", {"film.mpg2", 5000, 6000, "A cat.", "一隻貓。"}, 10);
        Record("cats", "cat", {"film.mpg2", 9000, 9900, "Cats!", "貓！"}, 20);
        // The same sentence as at minute 10. It raises cat's count to 3 but must not give a second
        // row in the list of sentences.
        Record("cat", "cat", {"film.mpg2", 5000, 6000, "A cat.", "一隻貓。"}, 25);
        Record("running", "run", {"film.mpg2", 3000, 4000, "Run!", "快跑！"}, 40);
        Record("run", "run", {"film.mpg2", 3000, 4000, "Run!", "快跑！"}, 45);
        // Apple is left alone and stays New, so each of the three statuses has one word.
        QCOMPARE(notebook_->SetStatus({"cat"}, WordStatus::Known), std::nullopt);
        QCOMPARE(notebook_->SetStatus({"run"}, WordStatus::Learning), std::nullopt);
        // Only film.mpg2 gets a title, so the film list has to show one film by title and one by
        // key. It is written before the window is built, so the window finds it from the start.
        Registry registry;
        QVERIFY(registry.OpenKey(FilmRegistryKey("film.mpg2"), true));
        registry.WriteString("Title", "貓的故事");
        window_ = std::make_unique<TfrmNotebook>(*notebook_);
        played_.clear();
        connect(window_.get(), &TfrmNotebook::PlaySentenceRequested,
                [this](const MetSentence& sentence) { played_ << sentence; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        window_.reset();
        notebook_.reset();
    }

    void listsEveryWordAndFiltersByFilmStatusAndText() {
        QCOMPARE(window_->windowTitle(), QString("生字本"));
        QCOMPARE(Column(Words(), 0), (QStringList{"apple", "cat", "run"}));
        auto* films = Child<QComboBox>(window_.get(), "cbxFilm");
        // Two films and, at index 0, the entry that filters nothing.
        QCOMPARE(films->count(), 3);
        // A film the registry knows goes by its title, another by its key.
        QCOMPARE(films->itemText(1), QString("film.mpg1"));
        QCOMPARE(films->itemText(2), QString("貓的故事"));

        films->setCurrentIndex(2);
        QCOMPARE(Column(Words(), 0), (QStringList{"cat", "run"}));
        auto* statuses = Child<QComboBox>(window_.get(), "cbxStatus");
        // Works together with the film filter still set: of cat and run, only run is being
        // learned.
        statuses->setCurrentIndex(statuses->findText("學習中"));
        QCOMPARE(Column(Words(), 0), QStringList{"run"});
        // Both filters go back to their first entry, so the search below is tried on all three
        // words.
        films->setCurrentIndex(0);
        statuses->setCurrentIndex(0);
        // Only cat has sentences with this character. Run comes from the film whose title contains
        // it and is still not expected, so a film's title does not count as a match.
        Child<QLineEdit>(window_.get(), "edtSearch")->setText("貓");
        QCOMPARE(Column(Words(), 0), QStringList{"cat"});
    }

    void sortsByWordDateCountAndStatus() {
        // Each row gives a column and the words expected in ascending order. By last lookup that
        // is cat 25, apple 30, run 45; by count it is apple 1, run 2, cat 3.
        const struct {
            int column;
            QStringList words;
        } cases[] = {
            {3, {"cat", "apple", "run"}}, // last looked up
            {4, {"apple", "run", "cat"}}, // count
            {5, {"apple", "run", "cat"}}, // status: new, learning, known
            {0, {"apple", "cat", "run"}},
        };
        for (const auto& c : cases) {
            // Moving the header's sort indicator re-sorts the list without needing the position of
            // a header section for a mouse click.
            Words()->header()->setSortIndicator(c.column, Qt::AscendingOrder);
            QCOMPARE(Column(Words(), 0), c.words);
        }
        Words()->header()->setSortIndicator(4, Qt::DescendingOrder);
        QCOMPARE(Column(Words(), 0), (QStringList{"cat", "run", "apple"}));
    }

    void statusButtonsChangeTheChosenWords() {
        Select(Words(), {"apple", "run"});
        Child<QPushButton>(window_.get(), "btnKnown")->click();
        QCOMPARE(notebook_->StatusOf(QString("apple")), WordStatus::Known);
        // Asked by the inflected form: running was recorded under run, so it shares the status
        // just given to that headword.
        QCOMPARE(notebook_->StatusOf(QString("running")), WordStatus::Known);
        // Cat was Known from init, so all three rows now read the same.
        QCOMPARE(Column(Words(), 5), (QStringList{"已認識", "已認識", "已認識"}));
        // The selection has to outlive the refresh of the list, because the next button acts on
        // the same two words.
        QCOMPARE(Words()->selectedItems().size(), 2);
        Child<QPushButton>(window_.get(), "btnNew")->click();
        QCOMPARE(notebook_->StatusOf(QString("apple")), WordStatus::New);
        // Cat was not selected, so setting the others back to New leaves it as it was.
        QCOMPARE(notebook_->StatusOf(QString("cat")), WordStatus::Known);
    }

    // Flash cards of the words chosen, or of every word listed (through the filters) when none is.
    void ankiExportTakesTheChosenOrTheListedWords() {
        // One inner list for each press, so the comparison at the end also proves that each press
        // asked once.
        QList<QStringList> asked;
        connect(window_.get(), &TfrmNotebook::AnkiExportRequested,
                [&asked](const QList<NotebookWord>& words) {
                    QStringList headwords;
                    for (const NotebookWord& word : words)
                        headwords << word.Headword;
                    asked << headwords;
                });
        auto* anki = Child<QPushButton>(window_.get(), "btnAnki");
        QCOMPARE(anki->text(), QString("匯出 Anki 卡片…"));
        Select(Words(), {"cat", "run"});
        anki->click();
        // With a word still chosen the export would take the selection. Once it is empty, the film
        // filter at index 1 leaves only apple to export.
        Words()->clearSelection();
        Child<QComboBox>(window_.get(), "cbxFilm")->setCurrentIndex(1);
        anki->click();
        QCOMPARE(asked, (QList<QStringList>{{"cat", "run"}, {"apple"}}));
    }

    void removalAsksFirst() {
        Select(Words(), {"apple"});
        AnswerNextMessageBox(QMessageBox::No);
        Child<QPushButton>(window_.get(), "btnRemove")->click();
        // After No, both the notebook and the list must still have the word.
        QCOMPARE(notebook_->StatusOf(QString("apple")), WordStatus::New);
        QCOMPARE(Words()->topLevelItemCount(), 3);

        AnswerNextMessageBox(QMessageBox::Yes);
        Child<QPushButton>(window_.get(), "btnRemove")->click();
        // No status at all means that the notebook no longer has the word, which differs from New.
        QCOMPARE(notebook_->StatusOf(QString("apple")), std::nullopt);
        QCOMPARE(Column(Words(), 0), (QStringList{"cat", "run"}));

        // Delete in the list does the same.
        Select(Words(), {"run"});
        // A widget gets the keyboard focus only in an active window, so activation is waited for
        // before the list is focused and the key sent.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Words()->setFocus();
        AnswerNextMessageBox(QMessageBox::Yes);
        QTest::keyClick(Words(), Qt::Key_Delete);
        QCOMPARE(Column(Words(), 0), QStringList{"cat"});
        // Counts headwords, not lookups: cat alone was looked up three times.
        QCOMPARE(notebook_->Count(), 1);
    }

    void playsTheChosenSentence() {
        Select(Words(), {"cat"});
        // Three lookups, two sentences: the one met twice has a single row.
        QCOMPARE(Column(Sentences(), 2), (QStringList{"A cat.", "Cats!"}));
        QCOMPARE(Column(Sentences(), 3), (QStringList{"一隻貓。", "貓！"}));
        QCOMPARE(Column(Sentences(), 0), (QStringList{"貓的故事", "貓的故事"}));
        // Picks the second sentence, so playing the first by default would fail the times checked
        // below.
        Sentences()->setCurrentItem(Sentences()->topLevelItem(1));
        Child<QPushButton>(window_.get(), "btnPlay")->click();
        QCOMPARE(played_.size(), 1);
        QCOMPARE(played_[0].FilmKey, QString("film.mpg2"));
        QCOMPARE(played_[0].StartMs, 9000);
        QCOMPARE(played_[0].EndMs, 9900);
        QCOMPARE(played_[0].English, QString("Cats!"));

        // Enter on a word plays its first sentence, unless another is chosen below.
        Select(Words(), {"apple"});
        Words()->setFocus();
        // No sentence of apple has been chosen here, so its first one has to be played.
        QTest::keyClick(Words(), Qt::Key_Return);
        QCOMPARE(played_.size(), 2);
        QCOMPARE(played_[1].English, QString("An apple."));
        QCOMPARE(played_[1].Chinese, QString("一個蘋果。"));
    }

    void escapeCloses() {
        // The key goes to the list, not to the window, as it would while a learner is moving
        // through the words.
        QTest::keyClick(Words(), Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
    }
};

QTEST_MAIN(NotebookWindowTest)
#include "NotebookWindowTest.moc"
