#include "filmimport/AddFilm.h"

#include "core/FilmFileDialog.h"
#include "core/Startup.h"
#include "filmimport/CompanionSubtitles.h"
#include "filmimport/FilmAdder.h"
#include "filmimport/FilmProbe.h"
#include "platform/DialogButtons.h"
#include "platform/ErrorReport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace tavora {
namespace {

constexpr int FieldWidth = 360;
constexpr int ShownReplacements = 10;

QPushButton* NewBrowseButton(QWidget* parent) {
    auto* button = new QPushButton("瀏覽…", parent);
    // Enter means OK, even right after tabbing past a field to its button.
    button->setAutoDefault(false);
    return button;
}

// Replaces a field's text when the learner has not changed what was proposed before.
void Propose(QLineEdit* field, QString& previous, const QString& proposal) {
    if (field->text().isEmpty() || field->text() == previous)
        field->setText(proposal);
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
    edtTitle = new QLineEdit(this);
    edtTitle->setObjectName("edtTitle");
    bbnOk = NewOkButton(this, "確定");
    bbnCancel = NewCancelButton(this, "取消");

    auto* grid = new QGridLayout(this);
    const auto addRow = [grid](int row, const QString& caption, QLineEdit* field,
                               QPushButton* browse) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row, 1);
        if (browse)
            grid->addWidget(browse, row, 2);
    };
    addRow(0, "影片檔案:", edtFilm, btnFilm);
    addRow(1, "英文字幕 (SRT):", edtEnglish, btnEnglish);
    addRow(2, "中文字幕 (SRT):", edtChinese, btnChinese);
    addRow(3, "影片名稱:", edtTitle, nullptr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOk);
    buttons->addWidget(bbnCancel);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(btnFilm, &QPushButton::clicked, this, Guarded(this, &TfrmAddFilm::btnFilmClick));
    connect(edtFilm, &QLineEdit::editingFinished, this,
            Guarded(this, &TfrmAddFilm::ProposeFromFilm));
    connect(btnEnglish, &QPushButton::clicked, this,
            Guarded([this] { ChooseSrt(edtEnglish, "英文字幕"); }));
    connect(btnChinese, &QPushButton::clicked, this,
            Guarded([this] { ChooseSrt(edtChinese, "中文字幕"); }));
    connect(bbnOk, &QPushButton::clicked, this, Guarded(this, &TfrmAddFilm::bbnOkClick));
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
    const QString folder = QFileInfo(edtFilm->text()).absolutePath();
    const QString file =
        QFileDialog::getOpenFileName(this, caption, folder, "SubRip (*.srt);;All Files(*.*) (*)",
                                     nullptr, QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        field->setText(file);
}

void TfrmAddFilm::ProposeFromFilm() {
    const QString film = edtFilm->text().trimmed();
    if (film.isEmpty())
        return;
    const CompanionSubtitles companions = CompanionSubtitles::Beside(film);
    Propose(edtEnglish, proposedEnglish_, companions.english);
    Propose(edtChinese, proposedChinese_, companions.chinese);
    Propose(edtTitle, proposedTitle_, QFileInfo(film).completeBaseName());
}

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
    if (edtEnglish->text().trimmed().isEmpty())
        return refuse(edtEnglish, "請選擇英文字幕檔案 (SRT).");
    if (edtTitle->text().trimmed().isEmpty())
        return refuse(edtTitle, "請輸入影片名稱.");
    return true;
}

void TfrmAddFilm::bbnOkClick() {
    if (!Check())
        return;
    const FilmToAdd film{edtFilm->text().trimmed(), edtEnglish->text().trimmed(),
                         edtChinese->text().trimmed(), edtTitle->text().trimmed()};
    std::optional<QString> error;
    {
        // The dialog waits for the control; the learner cannot change or close it meanwhile.
        setEnabled(false);
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        error = FilmProbe::ErrorOf(film.filmFile);
    }
    if (error) {
        QMessageBox::information(this, ApplicationTitle, *error);
        return;
    }
    FilmAdder::Added added;
    try {
        added = FilmAdder::Add(film);
    } catch (const std::exception& failure) {
        QMessageBox::warning(this, ApplicationTitle,
                             "無法加入影片:\n" + QString::fromUtf8(failure.what()));
        return;
    }
    if (!added.replaced.isEmpty())
        ShowReplaced(added.replaced);
    AddedFilm = QFileInfo(film.filmFile).absoluteFilePath();
    AddedKey = added.filmKey;
    accept();
}

void TfrmAddFilm::ShowReplaced(const QStringList& lines) {
    QString message =
        QString("字幕中有 %1 個字元無法以 Big5 (英文為 Windows-1252) 表示, 已寫成 \"?\":\n")
            .arg(lines.size());
    message += lines.mid(0, ShownReplacements).join('\n');
    if (lines.size() > ShownReplacements)
        message += "\n…";
    QMessageBox::information(this, ApplicationTitle, message);
}

std::optional<QString> TfrmAddFilm::Run(QWidget* parent) {
    TfrmAddFilm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.AddedFilm;
}

} // namespace tavora
