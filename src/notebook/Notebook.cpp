/*
 * Builds the notebook window: filters on top, a list of words, the sentences of the word shown,
 * and a row of buttons. FillWords asks the notebook for the words that pass the filters and keeps
 * them in words_; each line stores its index into words_, so sorting the lines does not break the
 * link. A new selection runs ShowSentences, which fills the lower list and enables the buttons
 * that depend on it. The click handlers leave the lists alone: the notebook's Changed signal
 * refills them. Playing and the Anki export go out as signals.
 */
#include "notebook/Notebook.h"

#include "core/Discovery.h"
#include "dictionary/WordStatusCaption.h"
#include "notebook/NotebookTsv.h"
#include "notebook/WordNotebook.h"
#include "platform/CloseKeys.h"
#include "platform/ErrorReport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavora {

namespace {

// The order must match the header captions given to MakeList in the constructor, as must that of
// SentenceColumn.
enum WordColumn {
    kWordColumn,
    kPhoneticColumn,
    kMeaningColumn,
    kDateColumn,
    kCountColumn,
    kStatusColumn
};
enum SentenceColumn { kFilmColumn, kTimeColumn, kEnglishColumn, kChineseColumn };
// kSortRole holds the number a column sorts by. kIndexRole holds a position in words_ for a word
// line, or in the word's Sentences for a sentence line.
constexpr int kSortRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
const QString kTsvFilter = QStringLiteral("生字本 (*.tsv)");
const QString kAllFilter = QStringLiteral("*.* (*)");

// Lines sort by the value behind a column where it has one (a date, a count, a status), else by
// its text without letter case.
class SortedItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // An item outside a list has no sort column and falls back to the first. Counts show why the
    // number matters: as text "10" would come before "9".
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, kSortRole);
        if (mine.isValid())
            return mine.toLongLong() < other.data(column, kSortRole).toLongLong();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& headers) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    return list;
}

QPushButton* MakeButton(QWidget* parent, QLayout* row, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// Each key works only while the widget itself has the focus, so Delete in the search box edits the
// text and does not remove words.
void OnKeys(QWidget* widget, std::initializer_list<QKeySequence> keys,
            const std::function<void()>& action) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, widget, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, widget, Guarded(action));
    }
}

// 3725000 ms gives 1:02:05. The remainder keeps the value within one day, which also fits an int;
// 25 hours would read 1:00:00.
QString FilmTime(qint64 ms) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % (24 * 3600 * 1000)))
        .toString(QStringLiteral("H:mm:ss"));
}

} // namespace

TfrmNotebook::TfrmNotebook(WordNotebook& notebook, QWidget* parent)
    : QWidget(parent, Qt::Window), notebook_(notebook) {
    setObjectName(QStringLiteral("frmNotebook"));
    setWindowTitle(QStringLiteral("生字本"));
    resize(760, 540);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("影片"), this));
    cbxFilm_ = new QComboBox(this);
    cbxFilm_->setObjectName(QStringLiteral("cbxFilm"));
    cbxFilm_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filters->addWidget(cbxFilm_);
    filters->addWidget(new QLabel(QStringLiteral("狀態"), this));
    cbxStatus_ = new QComboBox(this);
    cbxStatus_->setObjectName(QStringLiteral("cbxStatus"));
    // This entry carries no data, which FillWords takes as no filter by status. The entries after
    // it carry their status as a number.
    cbxStatus_->addItem(QStringLiteral("全部"));
    for (const WordStatus status : kWordStatuses)
        cbxStatus_->addItem(WordStatusCaption(status), static_cast<int>(status));
    filters->addWidget(cbxStatus_);
    edtSearch_ = new QLineEdit(this);
    edtSearch_->setObjectName(QStringLiteral("edtSearch"));
    edtSearch_->setPlaceholderText(QStringLiteral("搜尋"));
    edtSearch_->setClearButtonEnabled(true);
    filters->addWidget(edtSearch_, 1);

    auto* lists = new QSplitter(Qt::Vertical, this);
    lvwWords_ =
        MakeList(lists, "lvwWords",
                 {QStringLiteral("單字"), QStringLiteral("音標"), QStringLiteral("意思"),
                  QStringLiteral("最後查詢"), QStringLiteral("次數"), QStringLiteral("狀態")});
    lvwWords_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwWords_->setSortingEnabled(true);
    lvwWords_->sortByColumn(kWordColumn, Qt::AscendingOrder);
    lvwSentences_ = MakeList(lists, "lvwSentences",
                             {QStringLiteral("影片"), QStringLiteral("時間"),
                              QStringLiteral("英文"), QStringLiteral("中文")});
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);

    auto* buttons = new QHBoxLayout;
    // Indexed by the numeric value of the status, so the names must stand in the order of those
    // values, and a new status needs a name here.
    const char* statusNames[] = {"btnNew", "btnLearning", "btnKnown"};
    for (const WordStatus status : kWordStatuses) {
        QPushButton* button = MakeButton(this, buttons, statusNames[static_cast<int>(status)],
                                         WordStatusCaption(status));
        connect(button, &QPushButton::clicked, this,
                Guarded([this, status] { SetStatusClick(status); }));
    }
    btnRemove_ = MakeButton(this, buttons, "btnRemove", QStringLiteral("移除"));
    btnPlay_ = MakeButton(this, buttons, "btnPlay", QStringLiteral("播放句子"));
    buttons->addStretch(1);
    QPushButton* btnImport = MakeButton(this, buttons, "btnImport", QStringLiteral("匯入…"));
    QPushButton* btnExport = MakeButton(this, buttons, "btnExport", QStringLiteral("匯出…"));
    QPushButton* btnAnki = MakeButton(this, buttons, "btnAnki", QStringLiteral("匯出 Anki 卡片…"));
    QPushButton* btnClose = MakeButton(this, buttons, "btnClose", QStringLiteral("關閉"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(lists, 1);
    layout->addLayout(buttons);

    dlgFile_ = new QFileDialog(this);
    dlgFile_->setObjectName(QStringLiteral("dlgFile"));
    dlgFile_->setOption(QFileDialog::DontUseNativeDialog);
    dlgFile_->setOption(QFileDialog::HideNameFilterDetails);
    dlgFile_->setNameFilters({kTsvFilter, kAllFilter});
    dlgFile_->setDefaultSuffix(QStringLiteral("tsv"));

    // Connected only now that all widgets exist: the first entry added to the status box already
    // changes its index, and FillWords would have run without the lists and buttons it uses.
    connect(cbxFilm_, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TfrmNotebook::FillWords));
    connect(cbxStatus_, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TfrmNotebook::FillWords));
    connect(edtSearch_, &QLineEdit::textChanged, this, Guarded(this, &TfrmNotebook::FillWords));
    connect(lvwWords_, &QTreeWidget::itemSelectionChanged, this,
            Guarded(this, &TfrmNotebook::ShowSentences));
    connect(lvwSentences_, &QTreeWidget::itemDoubleClicked, this,
            Guarded(this, &TfrmNotebook::PlayClick));
    connect(btnRemove_, &QPushButton::clicked, this, Guarded(this, &TfrmNotebook::RemoveClick));
    connect(btnPlay_, &QPushButton::clicked, this, Guarded(this, &TfrmNotebook::PlayClick));
    connect(btnImport, &QPushButton::clicked, this, Guarded(this, &TfrmNotebook::ImportClick));
    connect(btnExport, &QPushButton::clicked, this, Guarded(this, &TfrmNotebook::ExportClick));
    // The words go out as copies, the selected ones or else all those listed.
    connect(btnAnki, &QPushButton::clicked, this,
            Guarded([this] { emit AnkiExportRequested(ChosenOrListedWords()); }));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // The films come first, because FillWords filters by the chosen film and ShowSentences takes
    // the film titles from the box.
    connect(&notebook_, &WordNotebook::Changed, this, Guarded([this] {
        FillFilms();
        FillWords();
    }));
    OnKeys(lvwWords_, {Qt::Key_Delete}, [this] { RemoveClick(); });
    // Return is the key on the main keyboard and Enter the one on the number pad; Qt tells them
    // apart.
    for (QWidget* list : {static_cast<QWidget*>(lvwWords_), static_cast<QWidget*>(lvwSentences_)})
        OnKeys(list, {Qt::Key_Return, Qt::Key_Enter}, [this] { PlayClick(); });
    CloseOnKeys(this, {Qt::Key_Escape});

    // Nothing has been signalled yet, so the first filling is done by hand.
    FillFilms();
    FillWords();
}

TfrmNotebook::~TfrmNotebook() = default;

// The films the sentences come from, by their registered title where the registry has one.
void TfrmNotebook::FillFilms() {
    const QVariant chosen = cbxFilm_->currentData();
    // Clearing and refilling the box changes its index several times, and each change would run
    // FillWords on a half-filled box. With the signals blocked the caller must run FillWords
    // afterwards, as both callers do.
    const QSignalBlocker quiet(cbxFilm_);
    cbxFilm_->clear();
    cbxFilm_->addItem(QStringLiteral("全部影片"));
    for (const QString& key : notebook_.FilmKeys()) {
        const QString title = RegisteredTitle(key);
        // The key stays the entry's data whatever the caption is, so filtering does not depend on
        // the title.
        cbxFilm_->addItem(title.isEmpty() ? key : title, key);
    }
    // A film that has left the notebook gives -1, which becomes 0, the entry for all films.
    cbxFilm_->setCurrentIndex(std::max(0, cbxFilm_->findData(chosen)));
}

// The chosen words stay chosen when the list is made again.
void TfrmNotebook::FillWords() {
    // Taken before the list is cleared, as the selection goes with the lines. Headwords are
    // remembered and not indices, because a word may sit at another index in the new words_.
    const QStringList chosen = SelectedHeadwords();
    NotebookFilter filter;
    // The entry for all films has no data, so the film filter stays unset.
    if (const QVariant film = cbxFilm_->currentData(); film.isValid())
        filter.FilmKey = film.toString();
    if (const QVariant status = cbxStatus_->currentData(); status.isValid())
        filter.Status = static_cast<WordStatus>(status.toInt());
    filter.Text = edtSearch_->text();
    // The lines made below hold indices into this list, so the two must be replaced together;
    // changing words_ elsewhere would leave lines pointing at the wrong word.
    words_ = notebook_.Words(filter);

    // Clearing and selecting would otherwise run ShowSentences while the list is half made. It is
    // called once at the end instead.
    const QSignalBlocker quiet(lvwWords_);
    // With sorting on, a line could move as soon as its text is set, and the list would be sorted
    // again and again while it fills.
    lvwWords_->setSortingEnabled(false);
    lvwWords_->clear();
    for (qsizetype i = 0; i < words_.size(); ++i) {
        const NotebookWord& word = words_[i];
        auto* item = new SortedItem(lvwWords_);
        item->setText(kWordColumn, word.Headword);
        item->setData(kWordColumn, kIndexRole, QVariant::fromValue(i));
        item->setText(kPhoneticColumn, word.Phonetic);
        item->setText(kMeaningColumn, word.Meaning);
        item->setText(kDateColumn,
                      word.LastLookedUp.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        // The text stops at minutes, but this value keeps the order of two lookups within the same
        // minute.
        item->setData(kDateColumn, kSortRole, word.LastLookedUp.toMSecsSinceEpoch());
        item->setText(kCountColumn, QString::number(word.LookupCount));
        item->setData(kCountColumn, kSortRole, word.LookupCount);
        item->setText(kStatusColumn, WordStatusCaption(word.Status));
        item->setData(kStatusColumn, kSortRole, static_cast<int>(word.Status));
        item->setSelected(chosen.contains(word.Headword));
    }
    // Sorts the finished list by the column and direction the user had chosen.
    lvwWords_->setSortingEnabled(true);
    ShowSentences();
}

void TfrmNotebook::ShowSentences() {
    lvwSentences_->clear();
    const QTreeWidgetItem* current = lvwWords_->currentItem();
    const QList<QTreeWidgetItem*> selected = lvwWords_->selectedItems();
    // The current line need not be selected, for instance after a Ctrl+click that deselects it.
    // Then the first selected line is shown, and with no selection value(0) gives null, which
    // leaves the lower list empty.
    const QTreeWidgetItem* shown = selected.contains(current) ? current : selected.value(0);
    btnRemove_->setEnabled(!selected.isEmpty());
    if (shown != nullptr) {
        const NotebookWord& word = words_[shown->data(kWordColumn, kIndexRole).value<qsizetype>()];
        for (qsizetype i = 0; i < word.Sentences.size(); ++i) {
            const MetSentence& sentence = word.Sentences[i];
            // Index 0 is the entry for all films and -1 means not found, so only an index above 0
            // has a title to show; otherwise the key itself is shown.
            const int film = cbxFilm_->findData(sentence.FilmKey);
            auto* item = new QTreeWidgetItem(lvwSentences_);
            item->setText(kFilmColumn, film > 0 ? cbxFilm_->itemText(film) : sentence.FilmKey);
            item->setText(kTimeColumn, FilmTime(sentence.StartMs));
            item->setText(kEnglishColumn, sentence.English);
            item->setText(kChineseColumn, sentence.Chinese);
            item->setData(kFilmColumn, kIndexRole, QVariant::fromValue(i));
        }
        // Makes the first sentence current, so that a word can be played without choosing a
        // sentence. A word without sentences passes null here, which sets no current line.
        lvwSentences_->setCurrentItem(lvwSentences_->topLevelItem(0));
    }
    // Comes last because ChosenSentence reads the current sentence line set just above.
    btnPlay_->setEnabled(ChosenSentence().has_value());
}

QStringList TfrmNotebook::SelectedHeadwords() const {
    QStringList headwords;
    for (const QTreeWidgetItem* item : lvwWords_->selectedItems())
        headwords << item->text(kWordColumn);
    return headwords;
}

// With nothing selected, all words that pass the filters are returned, in the order the notebook
// gave them and not in the order the list is sorted.
QList<NotebookWord> TfrmNotebook::ChosenOrListedWords() const {
    if (lvwWords_->selectedItems().isEmpty())
        return words_;
    QList<NotebookWord> chosen;
    for (const QTreeWidgetItem* item : lvwWords_->selectedItems())
        chosen << words_[item->data(kWordColumn, kIndexRole).value<qsizetype>()];
    return chosen;
}

// The sentence chosen below, or the first one of the word shown; only one of a known film plays.
std::optional<MetSentence> TfrmNotebook::ChosenSentence() const {
    const QTreeWidgetItem* word = lvwWords_->currentItem();
    const QTreeWidgetItem* sentence = lvwSentences_->currentItem();
    // The stored sentence index belongs to the word shown. If the current word is not selected,
    // the lower list shows another word or none, and the index must not be used on this one.
    if (word == nullptr || !word->isSelected() || sentence == nullptr)
        return std::nullopt;
    const MetSentence& chosen =
        words_[word->data(kWordColumn, kIndexRole).value<qsizetype>()]
            .Sentences[sentence->data(kFilmColumn, kIndexRole).value<qsizetype>()];
    if (chosen.FilmKey.isEmpty())
        return std::nullopt;
    return chosen;
}

// All selected words go to the notebook in one call, and a failure comes back as the text to show.
void TfrmNotebook::SetStatusClick(WordStatus status) {
    Warn(notebook_.SetStatus(SelectedHeadwords(), status));
}

void TfrmNotebook::RemoveClick() {
    // The Delete key leads here even when nothing is selected and the button is disabled, hence
    // the check for an empty list. The list is taken before the question, so the words asked about
    // are the ones removed.
    const QStringList headwords = SelectedHeadwords();
    if (headwords.isEmpty())
        return;
    const QString question =
        headwords.size() == 1
            ? QStringLiteral("從生字本移除「%1」和它的句子？").arg(headwords.first())
            : QStringLiteral("從生字本移除這 %1 個單字和它們的句子？").arg(headwords.size());
    // Any answer but Yes, closing the box included, leaves the notebook as it is.
    if (QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes)
        Warn(notebook_.Remove(headwords));
}

void TfrmNotebook::PlayClick() {
    // Return and a double click arrive here even when the play button is disabled, so the sentence
    // is checked again and nothing is sent without one.
    if (const std::optional<MetSentence> sentence = ChosenSentence())
        emit PlaySentenceRequested(*sentence);
}

// One dialog serves both opening and saving and keeps its settings between uses, so mode, file
// mode and filter are set each time. Saving accepts a name that does not exist yet, opening does
// not. An empty result means the user cancelled.
std::optional<QString> TfrmNotebook::AskFile(QFileDialog::AcceptMode mode) {
    dlgFile_->setAcceptMode(mode);
    dlgFile_->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                          : QFileDialog::ExistingFile);
    dlgFile_->selectNameFilter(kTsvFilter);
    if (dlgFile_->exec() != QDialog::Accepted || dlgFile_->selectedFiles().isEmpty())
        return std::nullopt;
    return dlgFile_->selectedFiles().first();
}

void TfrmNotebook::ExportClick() {
    // Hands over the notebook itself, so the filters and the selection play no part, unlike in the
    // Anki export.
    if (const std::optional<QString> path = AskFile(QFileDialog::AcceptSave))
        Warn(ExportNotebookFile(notebook_, *path));
}

void TfrmNotebook::ImportClick() {
    // The import returns a text in each case, and it is shown as information; there is no separate
    // warning.
    if (const std::optional<QString> path = AskFile(QFileDialog::AcceptOpen))
        QMessageBox::information(this, windowTitle(), ImportNotebookFile(notebook_, *path));
}

// An empty value means success and shows nothing, so callers can pass a result straight in.
void TfrmNotebook::Warn(const std::optional<QString>& failure) {
    if (failure)
        QMessageBox::warning(this, windowTitle(), *failure);
}

} // namespace tavora
