// The word history window over a store of its own: list, entry, removal, saving.
#include "dictionary/WordHist.h"
#include "platform/Big5.h"
#include "study/MLField.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace tavora;

namespace {

QByteArray Big5(const char* utf8) {
    return UnicodeToBig5(QString::fromUtf8(utf8));
}

QStringList ListTexts(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class WordHistoryWindowTest : public QObject {
    Q_OBJECT

    TWordHistory history_;
    QTemporaryDir folder_;
    QTimer modalWatch_;
    QList<std::function<void(QWidget*)>> answers_;
    QStringList modalsSeen_; // class name, and text of message boxes
    QPointer<QWidget> answered_;

    // Every modal window is recorded and answered by the next answer, or rejected (also when an
    // answer failed to close it: the next look finds it again).
    void WatchModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == answered_)
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        modalsSeen_ << (box ? "QMessageBox: " + box->text() : modal->metaObject()->className());
        if (!answers_.isEmpty()) {
            // Left alone until it closes; the save dialog is shown again for the next save.
            answered_ = modal;
            connect(
                qobject_cast<QDialog*>(modal), &QDialog::finished, this,
                [this] { answered_ = nullptr; }, Qt::SingleShotConnection);
            answers_.takeFirst()(modal); // closes it, perhaps a moment later
        } else
            qobject_cast<QDialog*>(modal)->reject();
    }

    // Answers the save dialog with the file, and the name filter when given.
    static std::function<void(QWidget*)> SaveDialogAnswer(const QString& path,
                                                          const QString& filter = {}) {
        return [path, filter](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            if (!filter.isEmpty()) {
                // Chosen as the learner does, in the file type box.
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                QVERIFY(types);
                types->setFocus();
                const int wanted = dialog->nameFilters().indexOf(filter);
                QVERIFY(wanted >= 0);
                while (types->currentIndex() < wanted)
                    QTest::keyClick(types, Qt::Key_Down);
            }
            // Typed as a user would: selectFile() depends on the folder having been read.
            auto* fileName = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(fileName);
            fileName->setText(path);
            // Queued, so that a box the dialog opens meets the watch again.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        };
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        connect(&modalWatch_, &QTimer::timeout, this, &WordHistoryWindowTest::WatchModal);
        modalWatch_.start(20);
    }

    void init() {
        history_.Clear();
        history_.Add("watch", "v.\x02wAtS\x02" + Big5("看"), "Watch it.");
        history_.Add("Apple", "n.\x02`{pl=\x02" + Big5("蘋果"));
        history_.Add("qwzx", "", "Say qwzx.");
        history_.Add("box", "n.\x02"
                            "bAks\x02" +
                                Big5("盒子"));
        modalsSeen_.clear();
        answers_.clear();
        answered_ = nullptr;
    }

    void listsTheWordsAlphabeticallyAndShowsTheChosenEntry() {
        TfrmWordHistory window(nullptr, history_);
        QCOMPARE(window.windowTitle(), QString::fromUtf8("單字查詢歷史"));
        QCOMPARE(ListTexts(*window.lstHistory), (QStringList{"Apple", "box", "qwzx", "watch"}));
        window.show();
        QCOMPARE(window.outMean->RunCount(), 0);

        window.lstHistory->setCurrentRow(3);
        QVERIFY(window.outMean->RunCount() >= 3);
        QCOMPARE(QByteArray(window.outMean->Runs()[0].Text, window.outMean->Runs()[0].Len),
                 QByteArray("watch"));
        QCOMPARE(window.outMean->Runs()[0].Color, QColor(Qt::black));
        QCOMPARE(window.outMean->Runs()[2].Font->Color, QColor(Qt::red));

        window.lstHistory->setCurrentRow(2); // a word the dictionary did not know
        QCOMPARE(window.outMean->RunCount(), 0);
    }

    void removeTakesTheSelectedWordOutOfTheStoreAndNothingWithoutSelection() {
        TfrmWordHistory window(nullptr, history_);
        window.bbnDelete->click();
        QCOMPARE(history_.Count(), 4);

        window.lstHistory->setCurrentRow(1);
        window.bbnDelete->click();
        QCOMPARE(ListTexts(*window.lstHistory), (QStringList{"Apple", "qwzx", "watch"}));
        QCOMPARE(history_.HistoryWords(), (QList<QByteArray>{"Apple", "qwzx", "watch"}));
        QCOMPARE(history_.HistorySentences()[2], QByteArray("Watch it."));
        QCOMPARE(window.outMean->RunCount(), 0);
        window.bbnDelete->click(); // nothing is selected after a removal
        QCOMPARE(history_.Count(), 3);

        TfrmWordHistory reopened(nullptr, history_);
        QCOMPARE(ListTexts(*reopened.lstHistory), (QStringList{"Apple", "qwzx", "watch"}));
    }

    void savesThePlainListOrTheAnkiList() {
        TfrmWordHistory window(nullptr, history_);
        window.show();
        const QString plain = folder_.filePath("words.txt");
        answers_ << SaveDialogAnswer(plain);
        window.bbnSave->click();
        QCOMPARE(ReadAll(plain), QByteArray("Apple\r\nbox\r\nqwzx\r\nwatch\r\n"));

        answers_ << SaveDialogAnswer(folder_.filePath("anki"), "Anki (*.tsv)");
        window.bbnSave->click();
        const QList<QByteArray> lines = ReadAll(folder_.filePath("anki.tsv")).split('\n');
        QCOMPARE(lines.size(), 5);
        QCOMPARE(QString::fromUtf8(lines[0]), QString::fromUtf8("Apple\tˈæpl̩\tn. 蘋果\t"));
        QCOMPARE(lines[2], QByteArray("qwzx\t\t\tSay qwzx."));
        QCOMPARE(modalsSeen_, (QStringList{"QFileDialog", "QFileDialog"}));
    }

    void aFileThatCannotBeWrittenIsNamedInAMessageAndTheListStays() {
        TfrmWordHistory window(nullptr, history_);
        window.show();
        // A folder stands where the file would go: nobody, root included, can write it as a file.
        const QString path = folder_.filePath("words-folder.txt");
        QVERIFY(QDir().mkpath(path));
        // The file dialog itself would open such a folder; the name is accepted past the dialog's
        // check, as a name it cannot check (a file that turns into a folder meanwhile) would be.
        answers_ << [path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // Typed as a user would: selectFile() depends on the folder having been read.
            auto* fileName = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(fileName);
            fileName->setText(path);
            QMetaObject::invokeMethod(
                dialog, [dialog] { static_cast<QDialog*>(dialog)->done(QDialog::Accepted); },
                Qt::QueuedConnection);
        };
        window.bbnSave->click();
        QCOMPARE(modalsSeen_.size(), 2);
        QVERIFY2(modalsSeen_[1].startsWith("QMessageBox: ") && modalsSeen_[1].contains(path),
                 qPrintable(modalsSeen_[1]));
        QCOMPARE(history_.Count(), 4);
        QCOMPARE(window.lstHistory->count(), 4);
    }
};

QTEST_MAIN(WordHistoryWindowTest)
#include "WordHistoryWindowTest.moc"
