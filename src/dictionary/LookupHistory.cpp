/*
 * Holds the recent headwords as lines of a list widget and hands a chosen one back to the window
 * that opened the drop-down. Add edits the lines, while Toggle opens or closes the window and
 * remembers who opened it. A click rebuilds the item from the data stored with its line and posts
 * it to that owner through the event loop. An event filter sees key and mouse presses before the
 * list does and can close the window on them.
 */
#include "dictionary/LookupHistory.h"

#include "dictionary/TextCase.h"
#include "platform/Big5.h"
#include "platform/ErrorReport.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tavora {
namespace {

constexpr int kClientWidth = 189;
constexpr int kClientHeight = 194;
constexpr int kFontPixels = 16;
// Lines keep their headword (Big5) and record number beside the text shown.
constexpr int kTextRole = Qt::UserRole;
constexpr int kRecNoRole = Qt::UserRole + 1;

// Reads the stored bytes instead of converting the shown text back, so comparing and returning a
// headword do not depend on a round trip through Unicode.
QByteArray Big5Of(const QListWidgetItem& line) {
    return line.data(kTextRole).toByteArray();
}

} // namespace

TfrmHistory::TfrmHistory(const InterfaceSounds& sounds, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), sounds_(sounds) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("查詢記錄"));
    resize(kClientWidth, kClientHeight);

    lstHistory = new QListWidget(this);
    lstHistory->setObjectName(QStringLiteral("lstHistory"));
    QFont font(QStringLiteral("System"));
    font.setBold(true);
    font.setPixelSize(kFontPixels);
    lstHistory->setFont(font);
    QPalette colors = lstHistory->palette();
    colors.setColor(QPalette::Text, Qt::black);
    lstHistory->setPalette(colors);
    lstHistory->setUniformItemSizes(true);
    lstHistory->setSpacing(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstHistory);

    // Keys arrive at the list itself but mouse presses at its viewport, so the filter is needed on
    // both.
    lstHistory->installEventFilter(this);
    lstHistory->viewport()->installEventFilter(this);
    connect(lstHistory, &QListWidget::itemClicked, this,
            Guarded(this, &TfrmHistory::lstHistoryClick));
}

void TfrmHistory::Add(const TWordItem& item) {
    // The search can stop at the first match because each Add leaves no two equal lines. takeItem
    // gives up ownership of the line, hence the delete.
    for (int i = 0; i < lstHistory->count(); ++i) {
        if (EqualsIgnoringCase(Big5Of(*lstHistory->item(i)).toStdString(), item.Text)) {
            delete lstHistory->takeItem(i);
            break;
        }
    }
    // Makes room before the insertion: ten lines become nine, then ten again. If an equal headword
    // has just left a full list, nine remain and the oldest stays.
    while (lstHistory->count() >= HistoryLimit)
        delete lstHistory->takeItem(lstHistory->count() - 1);
    const QByteArray text = QByteArray::fromStdString(item.Text);
    auto* line = new QListWidgetItem(Big5ToUnicode(text));
    line->setData(kTextRole, text);
    line->setData(kRecNoRole, item.RecNo);
    // The filter works out where the lines end from ItemHeight, so each line must have exactly
    // this height.
    line->setSizeHint(QSize(0, ItemHeight));
    lstHistory->insertItem(0, line);
}

void TfrmHistory::Toggle(QWidget* owner, QWidget* editBox) {
    if (isVisible()) {
        hide();
        return;
    }
    HistoryOwner = owner;
    move(editBox->mapToGlobal(QPoint(-4, editBox->height() + 2)));
    show();
    raise();
    activateWindow();
}

TWordItem TfrmHistory::ItemAt(int index) const {
    // An index outside the list gives a null line, and the caller then gets a default item.
    const QListWidgetItem* line = lstHistory->item(index);
    TWordItem item;
    if (line != nullptr) {
        item.Text = CutWordItemText(Big5Of(*line).toStdString());
        item.RecNo = line->data(kRecNoRole).toInt();
    }
    return item;
}

bool TfrmHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstHistory->viewport() && event->type() == QEvent::MouseButtonPress) {
        sounds_.Play(isClick);
        const auto* press = static_cast<QMouseEvent*>(event);
        // Presses below the last line close the window: three lines end at 48, so a press at 60 is
        // consumed here and one at 40 goes on to the list.
        if (press->position().y() > lstHistory->count() * ItemHeight) {
            hide();
            return true;
        }
    }
    if (watched == lstHistory && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These keys close without choosing: the current line is not sent to the owner, and the
        // list never sees the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
            key == Qt::Key_Space) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The owner acts on the choice once the drop-down has closed.
void TfrmHistory::lstHistoryClick(QListWidgetItem* line) {
    if (HistoryOwner) {
        // The item is copied now because its line may be gone by the time the queued call runs.
        // The QPointer likewise turns null if the owner is destroyed in between.
        const TWordItem item = ItemAt(lstHistory->row(line));
        const QPointer<QWidget> owner = HistoryOwner;
        const bool posted = QMetaObject::invokeMethod(
            HistoryOwner,
            [owner, item] {
                if (auto* receiver = dynamic_cast<LookupHistoryOwner*>(owner.data()))
                    receiver->HistoryItemChosen(item);
            },
            Qt::QueuedConnection);
        if (!posted)
            HistoryOwner = nullptr;
    }
    hide();
}

} // namespace tavora
