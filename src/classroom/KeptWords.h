#pragma once

#include "study/FilmDifficulty.h"
#include "study/MetSentence.h"
#include "study/WordStatus.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tavora {

class WordNotebook;

// The learner's word notebook as the classroom keeps it. While keeping is on (the options item
// "記住查過的單字", remembered as "KeepWords") the notebook file is open: each word whose meaning
// was shown goes into it with its sentence, the pop-up marks the word's status, and the subtitles
// mark the words kept. Off, nothing is written. Whether on or off, it tells how much of a film's
// English the learner knows or is common.
class KeptWords : public QObject {
    Q_OBJECT
public:
    using MessageBox = std::function<void(const QString& text)>;

    // The notebook file and the common-word list; messages (a notebook that cannot be opened or
    // written) go to the message box.
    KeptWords(QString notebookPath, const QString& commonWordsPath, MessageBox messageBox);
    ~KeptWords() override;

    // Turns keeping on as remembered; at start-up.
    void Restore();
    // Turns keeping on (opening the notebook; when that fails the message is shown and keeping
    // stays off) or off, and remembers the choice that took effect. Gives whether it is on.
    bool SetOn(bool on);
    bool IsOn() const { return notebook_ != nullptr; }
    // Words not marked known are underlined too (remembered as "UnderlineUnknown").
    void SetUnderlineUnknown(bool on);
    bool UnderlineUnknown() const { return underlineUnknown_; }

    // The open notebook, or nullptr while keeping is off.
    WordNotebook* Notebook() const { return notebook_.get(); }

    // The status of a subtitle word (Big5) in any of its forms; nothing when not kept or off.
    std::optional<WordStatus> StatusOf(std::string_view word) const;
    // What marks the subtitles: StatusOf while keeping is on, empty while off.
    WordStatusOf Marks() const;

    // A word's meaning was shown: the clicked word, its headword and entry (Big5) and the
    // sentence it was clicked in. Kept while keeping is on; the word becomes the one the pop-up's
    // status buttons change.
    void MeaningShown(const QByteArray& clicked, const QByteArray& headword,
                      const QByteArray& entry, const MetSentence& sentence);
    // The pop-up's status buttons: the status of the word whose meaning was shown last.
    void SetStatusOfShown(WordStatus status);

    // The share of the film's distinct English words that the learner has marked known or that
    // are among the most common; nothing for a film without readable English subtitles.
    std::optional<double> KnownShare(const QString& filmKey);

signals:
    // What the subtitles mark changed: keeping went on or off, the underline option, a status.
    void MarksChanged();
    // Keeping goes off: the notebook closes right after this, so whatever shows it closes now.
    void NotebookClosing();

private:
    bool KnownOrCommon(std::string_view word) const;
    void Show(const std::optional<QString>& message) const;

    QString notebookPath_;
    MessageBox messageBox_;
    std::unique_ptr<WordNotebook> notebook_;
    std::unordered_set<std::string> common_;
    FilmDifficulty difficulty_;
    bool underlineUnknown_ = false;
    QByteArray shownHeadword_;
};

} // namespace tavora
