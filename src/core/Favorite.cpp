/*
 * Shows the favourites of the session's film in a modal dialog where the user can delete their own
 * and pick one to play. The constructor loads the rows from FavouritesStore; from then on the tree
 * holds the working copy, with exact times and source kept as item data. Deleting changes the tree
 * alone, so Cancel leaves the stored list as it was. OK rebuilds the rows from the tree, stores
 * them and then plays the selected passage.
 */
#include "core/Favorite.h"

#include "core/PlayerSession.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "platform/DialogButtons.h"
#include "platform/ErrorReport.h"
#include "platform/Registry.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <cmath>

namespace tavora {
namespace {

// The source is kept in the Description column, the times under the same role in the two hidden
// exact columns; AddRow and RowOf must agree on this.
constexpr int SourceRole = Qt::UserRole;
constexpr int TimeRole = Qt::UserRole + 1;

// The row images: a closed book for the program's favourites, a star for the user's.
QIcon SourceIcon(FavoriteSource source) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (source == FavoriteSource::BuiltIn) {
        painter.setPen(QColor(0, 0, 96));
        painter.setBrush(QColor(40, 80, 200));
        painter.drawRect(3, 2, 10, 12);
        painter.setPen(Qt::white);
        painter.drawLine(5, 5, 11, 5);
        painter.drawLine(5, 8, 11, 8);
    } else {
        QPolygonF star;
        // Ten points 36 degrees apart, starting straight up, with the outer radius at even and the
        // inner at odd steps. Point 0 lies at (8, 1), point 5 at (8, 11.7).
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 3.2 : 7.5;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        }
        painter.setPen(QColor(160, 96, 0));
        painter.setBrush(QColor(255, 200, 0));
        painter.drawPolygon(star);
    }
    return QIcon(pixmap);
}

} // namespace

TfrmFavorites::TfrmFavorites(PlayerSession& session, QWidget* parent, Rows rows)
    : QDialog(parent), session_(session) {
    setObjectName("TfrmFavorites");
    setWindowTitle("我的最愛");
    setFixedSize(480, 260);

    ltvFavorites = new QTreeWidget(this);
    ltvFavorites->setGeometry(8, 8, 370, 244);
    ltvFavorites->setColumnCount(ColumnCount);
    ltvFavorites->setHeaderLabels({"描述", "起始位置", "結止位置", {}, {}});
    ltvFavorites->setRootIsDecorated(false);
    ltvFavorites->setSelectionBehavior(QAbstractItemView::SelectRows);
    ltvFavorites->setColumnWidth(Description, 200);
    ltvFavorites->setColumnWidth(StartShown, 80);
    ltvFavorites->setColumnWidth(EndShown, 80);
    ltvFavorites->setColumnHidden(StartExact, true);
    ltvFavorites->setColumnHidden(EndExact, true);

    bbnOk = NewOkButton(this, "確定");
    bbnDelete = new QPushButton("刪除", this);
    // Keeps Enter from pressing Delete when that button has the focus.
    bbnDelete->setAutoDefault(false);
    BitBtn2 = NewCancelButton(this, "取消");
    bbnOk->setGeometry(390, 8, 82, 28);
    bbnDelete->setGeometry(390, 44, 82, 28);
    BitBtn2->setGeometry(390, 80, 82, 28);
    // Nothing is chosen yet; ShowDeleteFor enables the button once a row of the user's own becomes
    // current.
    bbnDelete->setEnabled(false);

    Registry registry;
    const FavouritesStore store(registry, Startup.IniFileName, session_.FilmKey());
    // Pictures appear only when both kinds are listed, since otherwise all rows are the user's.
    if (rows == Rows::WithBuiltIn) {
        for (const FavouriteRow& row : store.Rows())
            AddRow(row, true);
    } else {
        for (const Favourite& favourite : store.User())
            AddRow({favourite, FavoriteSource::User}, false);
    }

    connect(ltvFavorites, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ShowDeleteFor(item); });
    connect(ltvFavorites, &QTreeWidget::itemDoubleClicked, this,
            Guarded([this](QTreeWidgetItem*, int) { bbnOkClick(); }));
    connect(bbnDelete, &QPushButton::clicked, this, Guarded(this, &TfrmFavorites::bbnDeleteClick));
    connect(bbnOk, &QPushButton::clicked, this, Guarded(this, &TfrmFavorites::bbnOkClick));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

// Returns no result: storing and playing have already happened in bbnOkClick when exec() comes
// back.
void TfrmFavorites::Execute(PlayerSession& session, QWidget* parent, Rows rows) {
    TfrmFavorites dialog(session, parent, rows);
    dialog.exec();
}

void TfrmFavorites::AddRow(const FavouriteRow& row, bool withImage) {
    const Favourite& favourite = row.favourite;
    auto* item = new QTreeWidgetItem(ltvFavorites);
    item->setText(Description, favourite.description);
    item->setText(StartShown, FormatSeconds(TruncateSeconds(favourite.start)));
    item->setText(EndShown, FormatSeconds(TruncateSeconds(favourite.end)));
    // The text shows up to 15 digits; the stored value goes back unchanged.
    item->setText(StartExact, FavouritesStore::FormatTime(favourite.start));
    item->setText(EndExact, FavouritesStore::FormatTime(favourite.end));
    // The times are kept as doubles because these, not the texts, are what RowOf reads back; a
    // rounded text would shift the stored favourite.
    item->setData(StartExact, TimeRole, favourite.start);
    item->setData(EndExact, TimeRole, favourite.end);
    item->setData(Description, SourceRole, int(row.source));
    if (withImage)
        item->setIcon(Description, SourceIcon(row.source));
}

// The reverse of AddRow: it takes times and source from the item data and just the description
// from the visible text.
FavouriteRow TfrmFavorites::RowOf(const QTreeWidgetItem& item) {
    return {{item.data(StartExact, TimeRole).toDouble(), item.data(EndExact, TimeRole).toDouble(),
             item.text(Description)},
            FavoriteSource(item.data(Description, SourceRole).toInt())};
}

void TfrmFavorites::ShowDeleteFor(const QTreeWidgetItem* item) {
    // A null item, as after a deletion or in an empty list, disables the button.
    bbnDelete->setEnabled(item && RowOf(*item).source == FavoriteSource::User);
}

void TfrmFavorites::bbnDeleteClick() {
    QTreeWidgetItem* item = ltvFavorites->currentItem();
    if (!item || RowOf(*item).source != FavoriteSource::User)
        return;
    // Deleting the item also takes it out of the tree. Qt may then make a neighbouring row
    // current, so the choice has to be cleared after this step, not before it.
    delete item;
    // No row is chosen after a deletion: OK then only stores the list.
    ltvFavorites->setCurrentItem(nullptr);
    ltvFavorites->clearSelection();
    ShowDeleteFor(nullptr);
}

void TfrmFavorites::bbnOkClick() {
    // Takes all rows in the order shown, including built-in ones when they are listed; each
    // carries its source, so RewriteUser can tell them apart.
    std::vector<FavouriteRow> rows;
    for (int i = 0; i < ltvFavorites->topLevelItemCount(); ++i)
        rows.push_back(RowOf(*ltvFavorites->topLevelItem(i)));
    Registry registry;
    // Stored before playing: if PlayPassage throws, the list is already written, but accept() is
    // not reached.
    FavouritesStore(registry, Startup.IniFileName, session_.FilmKey()).RewriteUser(rows);
    // Being current is not enough, because Qt can make the first row current without selecting it
    // when the list gets the focus. Without the isSelected() test, OK could play a passage nobody
    // picked.
    if (const QTreeWidgetItem* chosen = ltvFavorites->currentItem();
        chosen && chosen->isSelected()) {
        const Favourite favourite = RowOf(*chosen).favourite;
        session_.PlayPassage(favourite.start, favourite.end);
    }
    accept();
}

} // namespace tavora
