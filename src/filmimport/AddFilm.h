#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tavora {

// The classroom's "add film" dialog: the learner chooses a film file, its English SRT, optionally
// its Chinese SRT (proposed when files named like the film stand beside it) and a title (proposed
// from the file name). OK checks that the control plays the film, imports the subtitles and
// registers the film; on any failure it says why and nothing is registered.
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
    QLineEdit* edtTitle;
    QPushButton* bbnOk;
    QPushButton* bbnCancel;

    // Valid when the dialog ended with Accepted.
    QString AddedFilm;
    QString AddedKey;

    // Fills in what the film file suggests: the companion SRT files and the title, each only
    // where the field is empty or still holds the previous proposal.
    void ProposeFromFilm();

private:
    void btnFilmClick();
    void ChooseSrt(QLineEdit* field, const QString& caption);
    void bbnOkClick();
    bool Check();
    void ShowReplaced(const QStringList& lines);

    QString proposedEnglish_;
    QString proposedChinese_;
    QString proposedTitle_;
};

} // namespace tavora
