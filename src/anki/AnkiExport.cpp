/*
 * Leads the learner through an export by a chain of dialogs, from the choice of target to the
 * closing report. Run settles the target and the path before any clip is cut, so the long work
 * starts only when its result has somewhere to go. A local Target carries the decision: CheckAnki
 * may turn Anki into Package or None, and the later steps follow it.
 */
#include "anki/AnkiExport.h"

#include "anki/AnkiCollection.h"
#include "anki/AnkiPackage.h"
#include "anki/DeckCutter.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tavora {

namespace {

const QString Title = QStringLiteral("匯出 Anki 卡片");

// A file name made of a film's title.
QString FileNameOf(QString title) {
    // A slash left in the title would be read as a folder: "What/If?" becomes "What_If_.apkg".
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : forbidden)
        title.replace(c, QChar('_'));
    return title + QStringLiteral(".apkg");
}

} // namespace

AnkiExport::AnkiExport(QWidget* parent, quint16 port) : parent_(parent), port_(port) {}

AnkiExport::Target AnkiExport::AskTarget(int count) const {
    QMessageBox ask(QMessageBox::Question, Title,
                    QStringLiteral("要把 %1 個單字做成 Anki 卡片，直接送到執行中的 Anki，還是存成 "
                                   "Anki 卡片檔（.apkg）？")
                        .arg(count),
                    QMessageBox::NoButton, parent_);
    ask.setObjectName(QStringLiteral("AnkiTarget"));
    QPushButton* send = ask.addButton(QStringLiteral("送到 Anki"), QMessageBox::AcceptRole);
    QPushButton* save = ask.addButton(QStringLiteral("存成卡片檔…"), QMessageBox::AcceptRole);
    ask.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    ask.setDefaultButton(send);
    ask.exec();
    // Cancelling or closing the box matches neither button and gives None. The buttons belong to
    // the box, so they are compared while it still exists.
    if (ask.clickedButton() == send)
        return Target::Anki;
    return ask.clickedButton() == save ? Target::Package : Target::None;
}

AnkiExport::Target AnkiExport::CheckAnki(AnkiConnect& anki) const {
    try {
        anki.CheckRunning();
        return Target::Anki;
    } catch (const AnkiConnectError& error) {
        // Only NotRunning goes on to the question below; with another failure the export ends
        // after the warning.
        if (error.kind() != AnkiConnectError::NotRunning) {
            QMessageBox::warning(parent_, Title, QString::fromStdString(error.what()));
            return Target::None;
        }
    }
    const auto answer = QMessageBox::question(
        parent_, Title,
        QStringLiteral("Anki 沒有在執行，或沒有安裝 AnkiConnect。要改存成 Anki 卡片檔嗎？"));
    return answer == QMessageBox::Yes ? Target::Package : Target::None;
}

QString AnkiExport::AskPackagePath(const QString& deckName) const {
    QFileDialog dialog(parent_, Title);
    dialog.setObjectName(QStringLiteral("AnkiPackageDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Anki 卡片檔 (*.apkg)"));
    // Added when the learner types a name without a suffix: "film" becomes "film.apkg".
    dialog.setDefaultSuffix(QStringLiteral("apkg"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(FileNameOf(deckName));
    // The empty path is how Run learns that the learner cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void AnkiExport::Tell(const QString& done, const QStringList& problems) const {
    QString text = done;
    if (!problems.isEmpty())
        text += QStringLiteral("\n\n") + problems.join('\n');
    // Problems change the icon and lengthen the text, but the cards that were made still count as
    // done.
    QMessageBox box(problems.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, Title,
                    text, QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("AnkiDone"));
    box.exec();
}

void AnkiExport::Run(const QList<AnkiCard>& cards) {
    if (cards.isEmpty()) {
        QMessageBox::information(parent_, Title, QStringLiteral("沒有單字可以做成卡片。"));
        return;
    }
    Target target = AskTarget(static_cast<int>(cards.size()));
    // Constructing it sends nothing, so it does no harm when a package is wanted.
    AnkiConnect anki(port_);
    if (target == Target::Anki)
        target = CheckAnki(anki);
    // One name serves as the deck's name and as the suggested file name, whichever target is
    // taken.
    const QString deckName = DeckNameFor(cards);
    QString path;
    if (target == Target::Package)
        path = AskPackagePath(deckName);
    if (target == Target::None || (target == Target::Package && path.isEmpty()))
        return;
    // No deck means nothing to deliver, so Run ends without a report.
    const std::optional<CutDeck> deck = DeckCutter::CutWithProgress(parent_, cards);
    if (!deck)
        return;
    try {
        if (target == Target::Anki) {
            // This can be lower than the number of notes, since Anki may refuse some; the package
            // branch reports all its notes.
            const int added = anki.AddNotes(deckName, deck->Notes);
            Tell(QStringLiteral("已把 %1 張卡片送到 Anki 的「%2」牌組。").arg(added).arg(deckName),
                 deck->Problems);
        } else {
            WriteAnkiPackage(path, deckName, deck->Notes);
            Tell(QStringLiteral("已把 %1 張卡片存成 %2。")
                     .arg(deck->Notes.size())
                     .arg(QDir::toNativeSeparators(path)),
                 deck->Problems);
        }
    } catch (const std::runtime_error& error) {
        // AnkiConnectError and AnkiPackageError both derive from std::runtime_error, so one
        // handler serves both targets.
        QMessageBox::warning(parent_, Title, QString::fromStdString(error.what()));
    }
}

// When the history yields no cards, Run tells the learner so.
void AnkiExport::RunOnHistory(const TWordHistory& history, const FilmLocator& locate) {
    Run(WordHistoryCards(history, locate));
}

} // namespace tavora
