/*
 * Builds the history window by hand and keeps its list in step with the TWordHistory it is given.
 * The constructor fills the list once from the history's words, so row i of the list and index i
 * of the history mean the same word. A change of selection leads to lstHistoryClick, which passes
 * the entry at that index through EntryField into outMean. Removing takes the word out of both the
 * history and the list, which keeps the numbering equal. Saving asks for a path and a filter and
 * leaves the writing to SaveWordHistory, while the Anki button only passes a signal on.
 */
#include "dictionary/WordHist.h"

#include "dictionary/DictionaryPictures.h"
#include "dictionary/WordListFile.h"
#include "platform/Big5.h"
#include "platform/ErrorReport.h"
#include "study/MLField.h"

#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tavora {

namespace {

// The window cannot be resized, and the pixel positions in the constructor are laid out for this
// size.
constexpr QSize ClientSize(576, 348);
constexpr int ItemHeight = 20;
const QString PlainFilter = QStringLiteral("*.txt (*.txt)");
const QString AllFilter = QStringLiteral("*.* (*)");
const QString AnkiFilter = QStringLiteral("Anki (*.tsv)");

// The dialog names a filter by its description alone, as it shows it.
bool IsAnkiFilter(const QString& filter) {
    // An empty text is a prefix of everything, so it is ruled out first. Both "Anki" and the full
    // "Anki (*.tsv)" pass.
    return !filter.isEmpty() && AnkiFilter.startsWith(filter);
}

QFont PixelFont(const char* family, int pixels) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    return font;
}

// Lines of a fixed height, whatever the font asks for.
class FixedHeightItems : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Only the height is fixed; the width still comes from the text, so long words keep the
        // room they need.
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }
};

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& place,
                        DictionaryPictures::Glyph glyph) {
    // The parent owns the button. Auto default is turned off because a dialog would otherwise let
    // Enter press a button that nobody clicked.
    auto* button = new QPushButton(DictionaryPictures::ButtonGlyph(glyph), caption, parent);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmWordHistory::TfrmWordHistory(QWidget* parent, TWordHistory& history)
    : QDialog(parent), history_(history) {
    setWindowTitle(QStringLiteral("單字查詢歷史"));
    setFont(PixelFont("MS Sans Serif", 11));
    setFixedSize(ClientSize);

    lstHistory = new QListWidget(this);
    lstHistory->setGeometry(2, 4, 250, 340);
    lstHistory->setFont(PixelFont("MS Sans Serif", 16));
    // The list does not take ownership of a delegate, so the list is also made its parent and
    // frees it.
    lstHistory->setItemDelegate(new FixedHeightItems(lstHistory));
    lstHistory->setUniformItemSizes(true);

    bbnDelete = MakeButton(this, QStringLiteral("移除"), QRect(307, 314, 81, 29),
                           DictionaryPictures::Remove);
    bbnSave =
        MakeButton(this, QStringLiteral("儲存"), QRect(395, 314, 81, 29), DictionaryPictures::Save);
    bbnClose = MakeButton(this, QStringLiteral("關閉"), QRect(483, 314, 81, 29),
                          DictionaryPictures::Close);

    // The entry pane makes room above the buttons for the flash cards' button.
    bbnAnki = new QPushButton(QStringLiteral("匯出 Anki 卡片…"), this);
    bbnAnki->setGeometry(395, 280, 169, 29);
    bbnAnki->setAutoDefault(false);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(257, 4, 314, 271);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    outMean = new TMLField(Panel1);
    outMean->setFont(PixelFont("MS Sans Serif", 16));
    outMean->SetFontColor(palette().color(QPalette::WindowText));
    outMean->SetMode(FD_mode(fdm_AutoRefresh) | fdm_Wrap);
    auto* panelLayout = new QVBoxLayout(Panel1);
    // Adding the frame width to empty margins keeps the field inside the sunken border on all four
    // sides.
    panelLayout->setContentsMargins(QMargins() + Panel1->frameWidth());
    panelLayout->addWidget(outMean);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setOption(QFileDialog::HideNameFilterDetails);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilters({PlainFilter, AllFilter, AnkiFilter});
    SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    // The suffix follows the filter, so a name typed without one, such as "words", becomes
    // "words.tsv" under the Anki filter and "words.txt" under the others.
    connect(SaveDialog1, &QFileDialog::filterSelected, this, Guarded([this](const QString& filter) {
                SaveDialog1->setDefaultSuffix(IsAnkiFilter(filter) ? QStringLiteral("tsv")
                                                                   : QStringLiteral("txt"));
            }));

    EntryField.WordColor = Qt::black;
    EntryField.PhoneticColor = Qt::red;
    // Rows are added in the history's own order, which the handlers rely on when they use a row as
    // an index.
    for (const QByteArray& word : history_.HistoryWords())
        lstHistory->addItem(Big5ToUnicode(word));

    // Connected after the list is filled, so that filling it does not run the handler.
    connect(lstHistory, &QListWidget::itemSelectionChanged, this,
            Guarded(this, &TfrmWordHistory::lstHistoryClick));
    connect(bbnDelete, &QPushButton::clicked, this,
            Guarded(this, &TfrmWordHistory::bbnDeleteClick));
    connect(bbnSave, &QPushButton::clicked, this, Guarded(this, &TfrmWordHistory::bbnSaveClick));
    connect(bbnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnAnki, &QPushButton::clicked, this, &TfrmWordHistory::AnkiExportRequested);

    // Centres the window on the primary screen. On a 1920 by 1080 screen at the origin the centres
    // are (959, 539) and (287, 173), so it moves to (672, 366). Without a screen it stays where Qt
    // puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmWordHistory::~TfrmWordHistory() = default;

void TfrmWordHistory::Execute(QWidget* parent, TWordHistory& history,
                              const std::function<void(TfrmWordHistory&)>& prepare) {
    // The window lives on the stack and exec blocks until it closes, so connections have to be
    // made in prepare, and the history must outlive this call.
    TfrmWordHistory dialog(parent, history);
    if (prepare)
        prepare(dialog);
    dialog.exec();
}

int TfrmWordHistory::SelectedRow() const {
    // A list can have a current row that is not selected, so the current row counts only while it
    // is highlighted. The test for a negative row comes first because there is no item to ask
    // then.
    const int row = lstHistory->currentRow();
    return row >= 0 && lstHistory->item(row)->isSelected() ? row : -1;
}

// Choosing a line shows its entry; a word kept without one, or no line, empties the pane.
void TfrmWordHistory::lstHistoryClick() {
    const int row = SelectedRow();
    const FD_mode mode = outMean->Mode();
    // Auto refresh is taken out of the mode while the entry is put in, and the mode found before
    // is restored afterwards. The single repaint at the end then shows the finished entry.
    outMean->SetMode(mode & ~FD_mode(fdm_AutoRefresh));
    if (row >= 0 && row < history_.Count())
        EntryField.Show(*outMean, history_.HistoryMeanings()[row], history_.HistoryWords()[row]);
    else
        EntryField.Show(*outMean, {}, {});
    outMean->SetMode(mode);
    outMean->repaint();
}

// After a removal no line is chosen, so a second press removes nothing by surprise.
void TfrmWordHistory::bbnDeleteClick() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The same row leaves both lists; removing it from one alone would shift every later word onto
    // its neighbour's entry.
    history_.Remove(row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lstHistory->takeItem(row);
    lstHistory->clearSelection();
    lstHistory->setCurrentRow(-1);
    // Called directly, since clearing a selection that is already empty sends no signal and the
    // removed word's entry would stay in the pane.
    lstHistoryClick();
}

void TfrmWordHistory::bbnSaveClick() {
    // The dialog is kept between saves, so the filter and suffix of an earlier Anki export are
    // reset together. The suffix is set by hand instead of relying on filterSelected.
    SaveDialog1->selectNameFilter(PlainFilter);
    SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    const QString path = SaveDialog1->selectedFiles().first();
    // The chosen filter decides the format, not the file name: "list.tsv" saved under the plain
    // filter still gets the plain list.
    const WordListFormat format = IsAnkiFilter(SaveDialog1->selectedNameFilter())
                                      ? WordListFormat::Anki
                                      : WordListFormat::Plain;
    // No message means that the file was written.
    if (const std::optional<QString> message = SaveWordHistory(history_, path, format))
        QMessageBox::warning(this, windowTitle(), *message);
}

} // namespace tavora
