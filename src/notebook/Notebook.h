#pragma once

#include "notebook/NotebookWord.h"

#include <QFileDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tavora {

class WordNotebook;

// The notebook window ("生字本"): the kept words, sortable by word, last look-up, count and
// status, filtered by film and status and searched by text; the sentences of the chosen word.
// It changes statuses, removes words (after asking), exports and imports the list, and asks the
// classroom to play a sentence. Esc closes it; in the lists Delete removes and Enter plays.
class TfrmNotebook : public QWidget {
    Q_OBJECT
public:
    TfrmNotebook(WordNotebook& notebook, QWidget* parent = nullptr);
    ~TfrmNotebook() override;

signals:
    // The learner wants to see and hear the sentence in its film again.
    void PlaySentenceRequested(const MetSentence& sentence);
    // Flash cards of the words chosen in the list, or of every word listed when none is.
    void AnkiExportRequested(const QList<NotebookWord>& words);

private:
    void FillFilms();
    void FillWords();
    void ShowSentences();
    QStringList SelectedHeadwords() const;
    // The words chosen in the list, or every word listed when none is.
    QList<NotebookWord> ChosenOrListedWords() const;
    std::optional<MetSentence> ChosenSentence() const;
    void SetStatusClick(WordStatus status);
    void RemoveClick();
    void PlayClick();
    // The file the learner picks for saving or opening the list; nothing when they cancel.
    std::optional<QString> AskFile(QFileDialog::AcceptMode mode);
    void ExportClick();
    void ImportClick();
    void Warn(const std::optional<QString>& failure);

    WordNotebook& notebook_;
    QList<NotebookWord> words_; // as listed, before sorting; items point into it by index
    QComboBox* cbxFilm_;
    QComboBox* cbxStatus_;
    QLineEdit* edtSearch_;
    QTreeWidget* lvwWords_;
    QTreeWidget* lvwSentences_;
    QPushButton* btnPlay_;
    QPushButton* btnRemove_;
    QFileDialog* dlgFile_;
};

} // namespace tavora
