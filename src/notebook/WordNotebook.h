#pragma once

#include "notebook/NotebookWord.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>
#include <string_view>

namespace tavora {

class NotebookDatabase;

// The learner's word notebook, kept across films in one SQLite file: each word looked up with
// its status and every sentence it was met in. Every call that reports success has put its
// change on disk; a failing one reports the message to show and changes nothing.
//
// The status of a word is answered from memory (every spelling of every word, lower case),
// loaded when the file opens and kept in step with each change.
class WordNotebook : public QObject {
    Q_OBJECT
public:
    explicit WordNotebook(QObject* parent = nullptr);
    ~WordNotebook() override;

    // $XDG_DATA_HOME/tavora/notebook.db (default ~/.local/share/tavora/notebook.db).
    static QString DefaultPath();

    // Opens the file, making it when it does not exist. When it cannot be used (damaged, not a
    // notebook, held by another program) gives the message to show; the notebook then stays
    // closed and the file is left exactly as it was.
    std::optional<QString> Open(const QString& path);
    bool IsOpen() const;

    // Adds the word as new, or counts one more look-up of it; keeps the sentence (its lines
    // joined into one) unless the word has it already (same film, start and English line).
    std::optional<QString> RecordLookup(const NotebookLookup& lookup,
                                        const QDateTime& at = QDateTime::currentDateTimeUtc());
    // The words are headwords (any letter case); words not kept are passed over.
    std::optional<QString> SetStatus(const QStringList& headwords, WordStatus status);
    std::optional<QString> Remove(const QStringList& headwords);
    // Adds words not kept yet as they are; a word kept already gains the sentences and forms it
    // lacks, its look-up times widen to both and its count becomes the larger one, while its
    // status, meaning and phonetic stay (filled in only when empty).
    std::optional<QString> Merge(const QList<NotebookWord>& words);

    // The status of a headword or a form it was clicked as, letter case ignored; nothing for a
    // word the notebook does not keep.
    std::optional<WordStatus> StatusOf(const QString& word) const;
    // The same for a subtitle word's Big5 bytes.
    std::optional<WordStatus> StatusOf(std::string_view word) const;
    // Every spelling (headword and forms, lower case) of the words marked known.
    QSet<QString> KnownWords() const;
    int Count() const { return static_cast<int>(words_.size()); }

    // The film keys the kept sentences come from, sorted.
    QStringList FilmKeys() const;
    // The words the filter lets through, with their sentences (in the order they were met),
    // ordered by headword.
    QList<NotebookWord> Words(const NotebookFilter& filter = {}) const;

signals:
    // A change was stored: words or sentences added or removed, or a status changed.
    void Changed();

private:
    struct Kept {
        WordStatus Status;
        QString Key; // the headword in lower case
    };
    // A change as one transaction; memory follows only once it is stored.
    template <typename Body> std::optional<QString> Write(Body body);
    // A read; a failing one finds nothing.
    template <typename Result, typename Body> Result Read(Body body) const;
    void LoadStatuses();
    void KeepWord(qint64 id, WordStatus status, const QString& key);
    void KeepForm(qint64 id, const QString& form);
    QList<qint64> IdsOf(const QStringList& headwords) const;
    qint64 StoreWord(const NotebookWord& word, const char* update);

    std::unique_ptr<NotebookDatabase> database_;
    QHash<qint64, Kept> words_;
    QHash<QString, qint64> idOf_; // every spelling, lower case
};

} // namespace tavora
