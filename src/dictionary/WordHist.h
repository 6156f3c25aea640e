#pragma once

#include "dictionary/DictField.h"
#include "dictionary/WordHistory.h"

#include <QDialog>
#include <functional>
#include <memory>

class QFileDialog;
class QFrame;
class QListWidget;
class QPushButton;

namespace tavora {

class TMLField;

// The word history window: the clicked words in alphabetical order, the entry of the chosen one,
// removal and saving of the list, and a request to make flash cards of it (which whoever opened
// the window answers). Made, shown modally and freed on each use.
class TfrmWordHistory : public QDialog {
    Q_OBJECT
public:
    TfrmWordHistory(QWidget* parent, TWordHistory& history);
    ~TfrmWordHistory() override;

    // The console's menu item: shows a new window on the history modally and frees it; `prepare`
    // (when given) connects to the window before it shows.
    static void Execute(QWidget* parent, TWordHistory& history,
                        const std::function<void(TfrmWordHistory&)>& prepare = {});

    QListWidget* lstHistory;
    QPushButton* bbnDelete;
    QPushButton* bbnSave;
    QPushButton* bbnClose;
    QPushButton* bbnAnki;
    QFrame* Panel1;
    TMLField* outMean;
    // Filters "*.txt", "*.*" and "Anki (*.tsv)"; the Anki filter saves the Anki list.
    QFileDialog* SaveDialog1;

signals:
    // "匯出 Anki 卡片…" was pressed.
    void AnkiExportRequested();

private:
    int SelectedRow() const;
    void lstHistoryClick();
    void bbnDeleteClick();
    void bbnSaveClick();

    TWordHistory& history_;
    TDictField EntryField;
};

} // namespace tavora
