#pragma once

#include "dictionary/InterfaceSounds.h"
#include "dictionary/SearchEngine.h"

#include <QPointer>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace tavora {

// A window that opens the lookup history: it is given the headword chosen there, after the
// drop-down has closed.
class LookupHistoryOwner {
public:
    virtual void HistoryItemChosen(const TWordItem& item) = 0;

protected:
    ~LookupHistoryOwner() = default;
};

// The lookup history: a borderless drop-down list of the last headwords chosen, newest first,
// no two equal ignoring letter case.
class TfrmHistory : public QWidget {
    Q_OBJECT
public:
    static constexpr int HistoryLimit = 10;
    static constexpr int ItemHeight = 16;

    // Mouse presses on the list make the click sound.
    explicit TfrmHistory(const InterfaceSounds& sounds, QWidget* parent = nullptr);

    // Puts the item's headword on top; an equal one (letter case ignored) leaves its place, and
    // the oldest goes when the list would grow beyond HistoryLimit.
    void Add(const TWordItem& item);
    // Closes the drop-down when it is open; otherwise opens it under the edit box for the owner,
    // a widget that implements LookupHistoryOwner.
    void Toggle(QWidget* owner, QWidget* editBox);

    // The item at a line, as the owner receives it.
    TWordItem ItemAt(int index) const;

    QListWidget* lstHistory;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lstHistoryClick(QListWidgetItem* line);

    const InterfaceSounds& sounds_;
    QPointer<QWidget> HistoryOwner;
};

} // namespace tavora
