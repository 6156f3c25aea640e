#pragma once

#include "study/ClassroomFilms.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavora {

// The classroom's film selection: every film registered with a title, sorted by title. Ends with
// Accepted (a film chosen), Rejected (cancelled) or BrowseResult (look for a file instead). A film
// the learner added can be removed from it.
class TfrmSelectFlim : public QDialog {
    Q_OBJECT
public:
    static constexpr int BrowseResult = 2;

    explicit TfrmSelectFlim(QWidget* parent = nullptr);

    // Shows the dialog modally and tells what the user chose.
    static FilmChoice Choose(QWidget* parent);

    QTreeWidget* lstTitle;
    QPushButton* bbnOk;
    QPushButton* bbnOpen;
    QPushButton* bbnCancel;
    QPushButton* bbnRemove; // enabled while a film the learner added is selected

    // Valid when the dialog ended with Accepted.
    QString SelectedTitle;
    QString SelectedKey;

private:
    void FillList();
    void bbnOkClick();
    void lstTitleDblClick(QTreeWidgetItem* item);
    void lstTitleSelectionChanged();
    void bbnRemoveClick();
};

} // namespace tavora
