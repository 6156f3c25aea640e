/*
 * Turns cards into notes one after another and gathers notes and messages in card order. Both ways
 * in share CutOne and Collect: one runs them directly, the other cuts on a worker thread and
 * collects back in the calling thread. Meanwhile a local event loop holds the caller and keeps the
 * dialog responsive, with signals tying the worker, the dialog and the loop together.
 */
#include "anki/DeckCutter.h"

#include "anki/CardMediaCutter.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QtConcurrent>

namespace tavora {

namespace {

struct CutCard {
    AnkiNote Note;
    QStringList Problems;
};

CutCard CutOne(const AnkiCard& card) {
    const CardMedia media = CardMediaCutter::Cut(card);
    return {MakeAnkiNote(card, media), media.Problems};
}

void Collect(CutDeck& deck, const CutCard& card) {
    deck.Notes.push_back(card.Note);
    deck.Problems << card.Problems;
}

} // namespace

CutDeck DeckCutter::Cut(const QList<AnkiCard>& cards) {
    CutDeck deck;
    for (const AnkiCard& card : cards)
        Collect(deck, CutOne(card));
    return deck;
}

std::optional<CutDeck> DeckCutter::CutWithProgress(QWidget* parent, const QList<AnkiCard>& cards) {
    const auto count = static_cast<int>(cards.size());
    QProgressDialog progress(QStringLiteral("正在從影片剪下例句的聲音和畫面…"),
                             QStringLiteral("取消"), 0, count, parent);
    progress.setObjectName(QStringLiteral("AnkiProgress"));
    progress.setWindowTitle(QStringLiteral("匯出 Anki 卡片"));
    progress.setWindowModality(Qt::WindowModal);
    // Without these two the dialog would reset and hide itself on reaching its maximum; it is to
    // stay until this function returns.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setValue(0);

    QFutureWatcher<CutCard> watcher;
    QEventLoop wait;
    // The connections are made before setFuture, so that no signal of a quick worker is missed.
    QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress,
                     &QProgressDialog::setValue);
    QObject::connect(&progress, &QProgressDialog::canceled, &watcher, &QFutureWatcherBase::cancel);
    // This also comes after a cancel, once the worker has returned, so the loop ends either way.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &wait, &QEventLoop::quit);
    // The worker only reads its copy of the cards and touches no widget.
    watcher.setFuture(QtConcurrent::run([cards](QPromise<CutCard>& promise) {
        // Matches the dialog's range, so progress values can go to setValue unchanged.
        promise.setProgressRange(0, static_cast<int>(cards.size()));
        for (qsizetype i = 0; i < cards.size() && !promise.isCanceled(); ++i) {
            promise.addResult(CutOne(cards[i]));
            promise.setProgressValue(static_cast<int>(i + 1));
        }
    }));
    wait.exec();
    // Tested before the results are read, since after a cancel they may cover only the first
    // cards.
    if (watcher.isCanceled())
        return std::nullopt;
    CutDeck deck;
    for (const CutCard& card : watcher.future().results())
        Collect(deck, card);
    return deck;
}

} // namespace tavora
