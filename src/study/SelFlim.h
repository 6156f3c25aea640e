#pragma once

#include "study/ClassroomFilms.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavora {

// The share (0 to 1) of a film's English words the learner knows, by its FilmKey; nothing when
// there is none to tell.
using FilmFigure = std::function<std::optional<double>(const QString& filmKey)>;

// The classroom's film selection: every film registered with a title, sorted by title. Ends with
// Accepted (a film chosen), Rejected (cancelled) or BrowseResult (look for a file instead). A film
// the learner added can be removed from it. Given a figure, a column tells each film's share of
// known words, filled film by film once the dialog is up so that it opens at once.
class TfrmSelectFlim : public QDialog {
    Q_OBJECT
public:
    static constexpr int BrowseResult = 2;
    static constexpr int FigureColumn = 2;

    explicit TfrmSelectFlim(QWidget* parent = nullptr, FilmFigure figure = {});

    // Shows the dialog modally and tells what the user chose.
    static FilmChoice Choose(QWidget* parent);
    // The selection with the figure column, for ChooseClassroomFilm.
    static FilmSelection Selection(FilmFigure figure);

    QTreeWidget* lstTitle;
    QPushButton* bbnOk;
    QPushButton* bbnOpen;
    QPushButton* bbnCancel;
    QPushButton* bbnRemove; // enabled while a film the learner added is selected

    // Valid when the dialog ended with Accepted.
    QString SelectedTitle;
    QString SelectedKey;

private:
    static FilmChoice Run(QWidget* parent, FilmFigure figure);
    void FillList();
    void ShowFigures();
    void ShowNextFigure();
    void bbnOkClick();
    void lstTitleDblClick(QTreeWidgetItem* item);
    void lstTitleSelectionChanged();
    void bbnRemoveClick();

    FilmFigure figure_;
    QTimer* figureTimer_ = nullptr;
    int nextFigure_ = 0; // the list item whose figure comes next
};

} // namespace tavora
