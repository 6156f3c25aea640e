#pragma once

#include "core/FavouritesStore.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavora {

class PlayerSession;

// The favourites of the film being played: the built-in ones first, then the user's. User rows
// can be deleted; OK stores the user rows numbered by their place in the list and plays the
// chosen row; Cancel forgets the deletions. Created, shown modally and freed on each use.
class TfrmFavorites : public QDialog {
    Q_OBJECT
public:
    // Columns of ltvFavorites; the last two, hidden, hold the exact times.
    enum Column { Description, StartShown, EndShown, StartExact, EndExact, ColumnCount };

    // Which favourites the list shows: with the built-in ones, each row then showing its
    // source's image, or the user's alone, without images.
    enum class Rows { WithBuiltIn, UserOnly };

    TfrmFavorites(PlayerSession& session, QWidget* parent = nullptr, Rows rows = Rows::WithBuiltIn);

    // Shows the dialog modally for the film of the session.
    static void Execute(PlayerSession& session, QWidget* parent, Rows rows = Rows::WithBuiltIn);

    void bbnDeleteClick();
    void bbnOkClick();

    QTreeWidget* ltvFavorites;
    QPushButton* bbnOk;
    QPushButton* bbnDelete;
    QPushButton* BitBtn2;

private:
    void AddRow(const FavouriteRow& row, bool withImage);
    static FavouriteRow RowOf(const QTreeWidgetItem& item);
    void ShowDeleteFor(const QTreeWidgetItem* item);

    PlayerSession& session_;
};

} // namespace tavora
