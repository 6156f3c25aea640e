/*
 * Runs the dialog that adds a film, from filling in its fields to registering the result. Picking
 * or typing a film leads to ProposeFromFilm, which fills the fields the learner has left alone. A
 * subtitle field holds either a file path or a track source of the form film#stream, and both
 * travel as plain text to FilmAdder. OK runs Check, then the playback probe, then the import; a
 * reported failure leaves the dialog open with its entries. Run shows the dialog and hands back
 * the film's path only after acceptance.
 */
#include "filmimport/AddFilm.h"

#include "core/FilmFileDialog.h"
#include "core/Startup.h"
#include "filmimport/CompanionSubtitles.h"
#include "filmimport/FilmAdder.h"
#include "filmimport/FilmProbe.h"
#include "filmimport/FilmTrackList.h"
#include "filmimport/ImportReport.h"
#include "platform/DialogButtons.h"
#include "platform/ErrorReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace tavora {
namespace {

constexpr int FieldWidth = 360;
const QString Detect = "自動偵測";

QPushButton* NewBrowseButton(QWidget* parent) {
    auto* button = new QPushButton("瀏覽…", parent);
    // Enter means OK, even right after tabbing past a field to its button.
    button->setAutoDefault(false);
    return button;
}

QComboBox* NewEncodingBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems({Detect, "UTF-8", "UTF-16LE", "UTF-16BE", "Big5", "GB18030", "Windows-1252"});
    return box;
}

// Empty text stands for detection. Any other entry is passed on exactly as shown, so the box texts
// double as encoding names.
QString Encoding(const QComboBox* box) {
    return box->currentText() == Detect ? QString() : box->currentText();
}

// Stream 2 of /films/a.mkv gives "/films/a.mkv#2". Without a track the result is empty, which
// means nothing to propose.
QString TrackSourceOf(const QString& film, const std::optional<SubtitleTrack>& track) {
    return track ? QStringLiteral("%1#%2").arg(film).arg(track->stream) : QString();
}

// Replaces a field's text when the learner has not changed what was proposed before.
void Propose(QLineEdit* field, QString& previous, const QString& proposal) {
    // If a.srt was proposed and still stands, a new proposal b.srt replaces it, while a c.srt
    // chosen by hand stays. An empty proposal clears an unchanged old one, so the previous film's
    // subtitles do not linger.
    if (field->text().isEmpty() || field->text() == previous)
        field->setText(proposal);
    // Updated even when the field was kept, so the next comparison is with the latest proposal.
    previous = proposal;
}

} // namespace

TfrmAddFilm::TfrmAddFilm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("加入影片");
    edtFilm = new QLineEdit(this);
    edtFilm->setObjectName("edtFilm");
    edtFilm->setMinimumWidth(FieldWidth);
    btnFilm = NewBrowseButton(this);
    edtEnglish = new QLineEdit(this);
    edtEnglish->setObjectName("edtEnglish");
    btnEnglish = NewBrowseButton(this);
    edtChinese = new QLineEdit(this);
    edtChinese->setObjectName("edtChinese");
    edtChinese->setPlaceholderText("(可不選)");
    btnChinese = NewBrowseButton(this);
    lstTracks = new FilmTrackList(this);
    lstTracks->setObjectName("lstTracks");
    btnTrackEnglish = new QPushButton("作為英文字幕", this);
    btnTrackEnglish->setObjectName("btnTrackEnglish");
    btnTrackEnglish->setAutoDefault(false);
    btnTrackChinese = new QPushButton("作為中文字幕", this);
    btnTrackChinese->setObjectName("btnTrackChinese");
    btnTrackChinese->setAutoDefault(false);
    cbxEnglishEncoding = NewEncodingBox(this, "cbxEnglishEncoding");
    cbxChineseEncoding = NewEncodingBox(this, "cbxChineseEncoding");
    chkTraditional = new QCheckBox("簡體中文轉為繁體中文", this);
    chkTraditional->setObjectName("chkTraditional");
    chkTraditional->setChecked(true);
    chkJoinSentences = new QCheckBox("接續前句的字幕併入前句", this);
    chkJoinSentences->setObjectName("chkJoinSentences");
    chkJoinSentences->setChecked(true);
    edtTitle = new QLineEdit(this);
    edtTitle->setObjectName("edtTitle");
    bbnOk = NewOkButton(this, "確定");
    bbnCancel = NewCancelButton(this, "取消");

    auto* grid = new QGridLayout(this);
    // Labels and containers made without a parent get one when the grid takes them in, so Qt
    // deletes them with the dialog.
    const auto addRow = [grid](int row, const QString& caption, QWidget* field,
                               QWidget* beside = nullptr) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
    };
    // Puts two widgets into one grid cell. The layout moves them from the dialog into the new
    // container, and the stretch takes up the spare width to their right.
    const auto inRow = [](QWidget* first, QWidget* second) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addStretch();
        return row;
    };
    addRow(0, "影片檔案:", edtFilm, btnFilm);
    addRow(1, "影片內的字幕:", lstTracks);
    grid->addWidget(inRow(btnTrackEnglish, btnTrackChinese), 2, 1);
    addRow(3, "英文字幕:", edtEnglish, btnEnglish);
    addRow(4, "中文字幕:", edtChinese, btnChinese);
    addRow(5, "字幕編碼:", inRow(cbxEnglishEncoding, cbxChineseEncoding));
    grid->addWidget(chkTraditional, 6, 1);
    grid->addWidget(chkJoinSentences, 7, 1);
    addRow(8, "影片名稱:", edtTitle);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOk);
    buttons->addWidget(bbnCancel);
    grid->addLayout(buttons, 9, 0, 1, 3);

    connect(btnFilm, &QPushButton::clicked, this, Guarded(this, &TfrmAddFilm::btnFilmClick));
    // This signal comes on Enter or when the focus leaves, so the film is not examined at each
    // keystroke. Setting the text from code does not raise it, which is why btnFilmClick calls
    // ProposeFromFilm itself.
    connect(edtFilm, &QLineEdit::editingFinished, this,
            Guarded(this, &TfrmAddFilm::ProposeFromFilm));
    connect(btnEnglish, &QPushButton::clicked, this,
            Guarded([this] { ChooseSrt(edtEnglish, "英文字幕"); }));
    connect(btnChinese, &QPushButton::clicked, this,
            Guarded([this] { ChooseSrt(edtChinese, "中文字幕"); }));
    connect(btnTrackEnglish, &QPushButton::clicked, this,
            Guarded([this] { UseTrack(edtEnglish); }));
    connect(btnTrackChinese, &QPushButton::clicked, this,
            Guarded([this] { UseTrack(edtChinese); }));
    connect(bbnOk, &QPushButton::clicked, this, Guarded(this, &TfrmAddFilm::bbnOkClick));
}

// Without a selected text track the field stays as it is. The text is set without touching the
// remembered proposal, so a later film keeps this choice unless it equals what was proposed
// before.
void TfrmAddFilm::UseTrack(QLineEdit* field) {
    if (const std::optional<SubtitleTrack> track = lstTracks->SelectedText())
        field->setText(TrackSourceOf(edtFilm->text().trimmed(), track));
}

void TfrmAddFilm::btnFilmClick() {
    QFileDialog dialog(this, "影片檔案");
    SetFilmFileTypes(dialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    edtFilm->setText(dialog.selectedFiles().first());
    ProposeFromFilm();
}

void TfrmAddFilm::ChooseSrt(QLineEdit* field, const QString& caption) {
    // The chooser starts in the folder of the film named in the dialog.
    const QString folder = QFileInfo(edtFilm->text()).absolutePath();
    const QString file =
        QFileDialog::getOpenFileName(this, caption, folder,
                                     "字幕 (*.srt *.ass *.ssa *.vtt *.smi *.sami *.sub);;"
                                     "All Files(*.*) (*)",
                                     nullptr, QFileDialog::DontUseNativeDialog);
    // Cancelling gives an empty name and must not wipe out an earlier choice.
    if (!file.isEmpty())
        field->setText(file);
}

void TfrmAddFilm::ProposeFromFilm() {
    const QString film = edtFilm->text().trimmed();
    // An emptied film field changes nothing: the track list and the proposals stay as they were.
    if (film.isEmpty())
        return;
    const CompanionSubtitles companions = CompanionSubtitles::Beside(film);
    const QList<SubtitleTrack> tracks = FilmSubtitleTracks::Of(film);
    lstTracks->Show(tracks);
    // A file beside the film goes before a track inside it, decided for each language alone: with
    // just an English file there, the Chinese subtitles can still come from a track.
    Propose(edtEnglish, proposedEnglish_,
            companions.english.isEmpty() ? TrackSourceOf(film, FilmSubtitleTracks::English(tracks))
                                         : companions.english);
    Propose(edtChinese, proposedChinese_,
            companions.chinese.isEmpty() ? TrackSourceOf(film, FilmSubtitleTracks::Chinese(tracks))
                                         : companions.chinese);
    // Only the last suffix is dropped, so "Film.Part1.mkv" proposes "Film.Part1".
    Propose(edtTitle, proposedTitle_, QFileInfo(film).completeBaseName());
}

// Stops at the first problem, reports it and puts the focus on the field to correct. Subtitle
// entries are tested only for being filled in, since a track source such as "a.mkv#2" is not a
// file path and would fail an isFile test.
bool TfrmAddFilm::Check() {
    const auto refuse = [this](QLineEdit* field, const QString& message) {
        QMessageBox::information(this, ApplicationTitle, message);
        field->setFocus();
        return false;
    };
    if (edtFilm->text().trimmed().isEmpty())
        return refuse(edtFilm, "請選擇影片檔案.");
    if (!QFileInfo(edtFilm->text().trimmed()).isFile())
        return refuse(edtFilm, "找不到影片檔案:\n" + edtFilm->text().trimmed());
    // A bilingual file alone may stand in the Chinese field.
    if (edtEnglish->text().trimmed().isEmpty() && edtChinese->text().trimmed().isEmpty())
        return refuse(edtEnglish, "請選擇英文字幕檔案.");
    if (edtTitle->text().trimmed().isEmpty())
        return refuse(edtTitle, "請輸入影片名稱.");
    return true;
}

void TfrmAddFilm::bbnOkClick() {
    if (!Check())
        return;
    // The fields are read once, so the probe and the import work on the same values.
    const FilmToAdd film{edtFilm->text().trimmed(), edtEnglish->text().trimmed(),
                         edtChinese->text().trimmed(), edtTitle->text().trimmed(), Options()};
    std::optional<QString> error;
    {
        // The dialog waits for the control; the learner cannot change or close it meanwhile.
        setEnabled(false);
        // Runs at the end of this block, also when the probe throws. The dialog is therefore
        // usable again before the message box below appears on top of it.
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        error = FilmProbe::ErrorOf(film.filmFile);
    }
    if (error) {
        QMessageBox::information(this, ApplicationTitle, *error);
        return;
    }
    FilmAdder::Added added;
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Leaving the try block restores the cursor before the handler opens its message, so the
        // learner does not answer it under a wait cursor.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        added = FilmAdder::Add(film);
    } catch (const std::exception& failure) {
        QMessageBox::warning(this, ApplicationTitle,
                             "無法加入影片:\n" + QString::fromUtf8(failure.what()));
        return;
    }
    QMessageBox::information(this, ApplicationTitle, ImportReportText(added.report));
    // Both results must be set before accept, because Run reads AddedFilm once exec has returned.
    // The path is made absolute since a relative one may have been typed.
    AddedFilm = QFileInfo(film.filmFile).absoluteFilePath();
    AddedKey = added.filmKey;
    accept();
}

ImportOptions TfrmAddFilm::Options() const {
    // The second option is the opposite of its check box: ticked, meaning convert to Traditional,
    // passes false.
    return {{Encoding(cbxEnglishEncoding), Encoding(cbxChineseEncoding)},
            !chkTraditional->isChecked(),
            chkJoinSentences->isChecked()};
}

// Cancelling gives nothing. The dialog lives on the stack, so the path is copied out before it
// goes.
std::optional<QString> TfrmAddFilm::Run(QWidget* parent) {
    TfrmAddFilm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.AddedFilm;
}

} // namespace tavora
