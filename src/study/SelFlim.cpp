/*
 * Lists the films found in the registry, sorted by title, and returns the user's pick as a
 * FilmChoice. Run() builds the dialog, whose constructor fills the list, and translates the result
 * of exec(). A hidden column ties a row to its registry key: the figure, the removal and the
 * returned selection go by that key, not by the title. Given a figure function, a timer fills in
 * the percentages row by row while the dialog is in use.
 */
#include "study/SelFlim.h"

#include "core/Discovery.h"
#include "core/Startup.h"
#include "platform/DialogButtons.h"
#include "platform/ErrorReport.h"
#include "platform/Registry.h"
#include "study/UserFilms.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace tavora {

namespace {

constexpr int ClientWidth = 423;
constexpr int ClientHeight = 357;
constexpr int ButtonColumn = 88;
constexpr int TitleColumnWidth = 400;
constexpr int KeyColumn = 1;
constexpr int FigureColumnWidth = 64;

// A share of 0.456 becomes "46%"; an absent share leaves the cell empty instead of showing 0%.
QString FigureCaption(const std::optional<double>& share) {
    return share ? QString::number(qRound(*share * 100)) + '%' : QString();
}

struct Film {
    QString title;
    QString key;
};

QList<Film> RegisteredFilms() {
    QList<Film> films;
    Registry registry;
    if (!registry.KeyExists(SettingsKey))
        return films;
    for (const QString& name : registry.GetKeyNames(SettingsKey)) {
        // A key that cannot be opened is skipped, so the remaining films are still listed.
        if (!registry.OpenKey(FilmRegistryKey(name), false))
            continue;
        // A key without a readable title is not a film.
        const QString title = registry.TryReadString("Title").value_or(QString());
        if (!title.isEmpty())
            films.append({title, name});
    }
    return films;
}

} // namespace

TfrmSelectFlim::TfrmSelectFlim(QWidget* parent, FilmFigure figure)
    : QDialog(parent), figure_(std::move(figure)) {
    setWindowTitle("選取影片");
    QFont dialogFont("MS Sans Serif");
    dialogFont.setPixelSize(16);
    setFont(dialogFont);
    setFixedSize(ClientWidth, ClientHeight);

    lstTitle = new QTreeWidget(this);
    lstTitle->setColumnCount(2);
    lstTitle->setHeaderLabels({"影片名稱", QString()});
    lstTitle->setColumnHidden(KeyColumn, true);
    lstTitle->setColumnWidth(0, TitleColumnWidth);
    lstTitle->setRootIsDecorated(false);
    lstTitle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstTitle->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTitle->setGeometry(0, 0, ClientWidth - ButtonColumn, ClientHeight);

    const int left = ClientWidth - ButtonColumn + 6;
    const int width = ButtonColumn - 12;
    bbnOk = NewOkButton(this, "確定");
    bbnOk->setGeometry(left, 12, width, 30);
    bbnOpen = new QPushButton("瀏覽", this);
    bbnOpen->setGeometry(left, 52, width, 30);
    bbnCancel = NewCancelButton(this, "取消");
    bbnCancel->setGeometry(left, 92, width, 30);
    bbnRemove = new QPushButton("移除", this);
    bbnRemove->setGeometry(left, 142, width, 30);
    bbnRemove->setEnabled(false);

    connect(bbnOk, &QPushButton::clicked, this, &TfrmSelectFlim::bbnOkClick);
    // Ends exec() with 2, distinct from Rejected (0) and Accepted (1), so that Run() can tell
    // browsing from cancelling.
    connect(bbnOpen, &QPushButton::clicked, this, [this] { done(BrowseResult); });
    connect(lstTitle, &QTreeWidget::itemDoubleClicked, this, &TfrmSelectFlim::lstTitleDblClick);
    connect(lstTitle, &QTreeWidget::itemSelectionChanged, this,
            &TfrmSelectFlim::lstTitleSelectionChanged);
    connect(bbnRemove, &QPushButton::clicked, this, Guarded(this, &TfrmSelectFlim::bbnRemoveClick));

    // The rows must exist before the figures start, because ShowNextFigure() walks them by index.
    FillList();
    if (figure_)
        ShowFigures();
    // Centre on centre: for a 1920 by 1080 screen at the origin, (959, 539) minus (211, 178) puts
    // the corner at (748, 361).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmSelectFlim::FillList() {
    QList<Film> films = RegisteredFilms();
    // Stable, so films with equal titles keep the order in which the registry listed them.
    std::stable_sort(films.begin(), films.end(), [](const Film& a, const Film& b) {
        return QString::localeAwareCompare(a.title, b.title) < 0;
    });
    for (const Film& film : films)
        new QTreeWidgetItem(lstTitle, {film.title, film.key});
}

void TfrmSelectFlim::ShowFigures() {
    lstTitle->setColumnCount(FigureColumn + 1);
    lstTitle->headerItem()->setText(FigureColumn, "熟悉字");
    lstTitle->headerItem()->setToolTip(FigureColumn, "已熟悉或常用的字占影片英文字的比例");
    lstTitle->headerItem()->setTextAlignment(FigureColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The title column gives up room for the figures, the frame and a scroll bar, so that no
    // sideways scrolling is needed. With a frame of 1 and a scroll bar of 16, the list's 335
    // pixels leave 335 - 2 - 64 - 16 = 253.
    lstTitle->setColumnWidth(0, lstTitle->width() - 2 * lstTitle->frameWidth() - FigureColumnWidth -
                                    lstTitle->verticalScrollBar()->sizeHint().width());
    lstTitle->setColumnWidth(FigureColumn, FigureColumnWidth);
    // Reading a film's subtitles takes a moment: one film per turn of the event loop.
    figureTimer_ = new QTimer(this);
    connect(figureTimer_, &QTimer::timeout, this, Guarded(this, &TfrmSelectFlim::ShowNextFigure));
    // Interval 0 fires once pending events are handled, so clicks get their turn between two
    // films.
    figureTimer_->start(0);
}

void TfrmSelectFlim::ShowNextFigure() {
    if (nextFigure_ >= lstTitle->topLevelItemCount()) {
        // Without the stop, the timer would keep firing with nothing left to fill.
        figureTimer_->stop();
        return;
    }
    // The index moves on before figure_ is called, so a film whose figure throws is not tried
    // again at the next tick.
    QTreeWidgetItem* item = lstTitle->topLevelItem(nextFigure_++);
    item->setTextAlignment(FigureColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(FigureColumn, FigureCaption(figure_(item->text(KeyColumn))));
}

void TfrmSelectFlim::bbnOkClick() {
    QTreeWidgetItem* item = lstTitle->currentItem();
    // The current item can be unselected, for example after a Ctrl+click on it, so both are
    // checked.
    if (!item || !item->isSelected()) {
        QMessageBox::information(this, ApplicationTitle, "沒有選取影片名稱.");
        return;
    }
    SelectedTitle = item->text(0);
    SelectedKey = item->text(KeyColumn);
    accept();
}

void TfrmSelectFlim::lstTitleDblClick(QTreeWidgetItem* item) {
    if (item && item->isSelected())
        bbnOkClick();
}

void TfrmSelectFlim::lstTitleSelectionChanged() {
    const QTreeWidgetItem* item = lstTitle->currentItem();
    // A film that UserFilms has no file for cannot be removed.
    bbnRemove->setEnabled(item && item->isSelected() &&
                          UserFilms::FilmFile(item->text(KeyColumn)).has_value());
}

void TfrmSelectFlim::bbnRemoveClick() {
    QTreeWidgetItem* item = lstTitle->currentItem();
    if (!item || !item->isSelected())
        return;
    // Cancel is the default button, so a hasty Enter removes nothing.
    if (QMessageBox::question(
            this, ApplicationTitle, "確定要移除影片 " + item->text(0) + " 和它的字幕嗎?",
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The row is deleted only after Remove() returns: if that throws, the film stays listed.
    UserFilms::Remove(item->text(KeyColumn));
    delete item;
    lstTitleSelectionChanged();
}

FilmChoice TfrmSelectFlim::Choose(QWidget* parent) {
    // An empty figure means no third column and no timer.
    return Run(parent, {});
}

FilmSelection TfrmSelectFlim::Selection(FilmFigure figure) {
    // The figure is captured by copy, so the returned function can be called later and more than
    // once.
    return [figure](QWidget* parent) { return Run(parent, figure); };
}

FilmChoice TfrmSelectFlim::Run(QWidget* parent, FilmFigure figure) {
    TfrmSelectFlim dialog(parent, std::move(figure));
    const int result = dialog.exec();
    if (result == QDialog::Accepted)
        return {FilmChoice::Ok, dialog.SelectedTitle, dialog.SelectedKey};
    if (result == QDialog::Rejected)
        return {FilmChoice::Cancel, {}, {}};
    return {FilmChoice::Browse, {}, {}};
}

} // namespace tavora
