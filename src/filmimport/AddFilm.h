#pragma once

#include "filmimport/SubtitleImporter.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavora {

class FilmTrackList;

// The classroom's "add film" dialog: the learner chooses a film file, its English subtitles,
// optionally its Chinese subtitles (proposed from the files named like the film beside it, else
// from the film's own text tracks, which are listed), a title (proposed from the file name), the
// encodings (detected unless chosen), whether Simplified Chinese is written in Traditional
// characters and whether cues that continue a sentence are joined. OK checks that the control
// plays the film, imports the subtitles (well under a second for a film's 5,000 cues, so on this
// thread under a wait cursor) and registers the film, then tells how the import went; on any
// failure it says why and nothing is registered.
class TfrmAddFilm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddFilm(QWidget* parent = nullptr);

    // Shows the dialog modally; the film file added, to open, or nothing.
    static std::optional<QString> Run(QWidget* parent);

    QLineEdit* edtFilm;
    QPushButton* btnFilm;
    QLineEdit* edtEnglish;
    QPushButton* btnEnglish;
    QLineEdit* edtChinese;
    QPushButton* btnChinese;
    FilmTrackList* lstTracks;
    QPushButton* btnTrackEnglish;
    QPushButton* btnTrackChinese;
    QComboBox* cbxEnglishEncoding;
    QComboBox* cbxChineseEncoding;
    QCheckBox* chkTraditional;
    QCheckBox* chkJoinSentences;
    QLineEdit* edtTitle;
    QPushButton* bbnOk;
    QPushButton* bbnCancel;

    // Valid when the dialog ended with Accepted.
    QString AddedFilm;
    QString AddedKey;

    // Fills in what the film file suggests: the companion subtitle files (else its own text
    // tracks) and the title, each only where the field is empty or still holds the previous
    // proposal; lists the film's subtitle tracks.
    void ProposeFromFilm();

private:
    void btnFilmClick();
    void ChooseSrt(QLineEdit* field, const QString& caption);
    void UseTrack(QLineEdit* field);
    void bbnOkClick();
    bool Check();
    ImportOptions Options() const;

    QString proposedEnglish_;
    QString proposedChinese_;
    QString proposedTitle_;
};

} // namespace tavora
