/*
 * Shows one glossary chapter as two columns of words over a background picture, with the entry of
 * the chosen word in a third field. ShowGlossary finds the chapter's record range and puts the
 * database cursor on its first record; FillColumns then lays out a page from wherever the cursor
 * stands and chooses its first word. The arrows move the cursor by one column and fill again. Each
 * column remembers the record of its first line, so a clicked line turns into a record number by
 * addition. Choosing a word moves the same cursor, so paging starts from the remembered records
 * and not from the current one.
 */
#include "dictionary/Glossary.h"

#include "dictionary/BackImg.h"
#include "dictionary/GlossaryLayout.h"
#include "dictionary/ImgBtn.h"
#include "platform/CloseKeys.h"
#include "platform/Drives.h"
#include "platform/ErrorReport.h"
#include "study/MLField.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

namespace tavora {

namespace {

// The word columns' font height; a column holds as many words as lines of it fit.
constexpr int kWordHeight = 16;
constexpr int kEntryHeight = 16;
constexpr int kWindowFontHeight = 13;
constexpr int kScrollPage = 4;

// The size is in pixels, not points, so text keeps its height on any screen resolution and rows
// match the fixed pixel layout.
QFont Font(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Throws when the picture is missing or unreadable, so the window's constructor fails instead of
// leaving a window without its pictures. Existence is tested first to give a missing file its own
// message.
QPixmap LoadPicture(const QString& folder, const char* name) {
    const QString path = Drives::ResolveRelative(folder, QString::fromLatin1(name));
    if (!QFile::exists(path))
        throw std::runtime_error("Cannot open file \"" + path.toStdString() + "\"");
    QPixmap picture;
    if (!picture.load(path, "BMP"))
        throw std::runtime_error("Bitmap image is not valid: \"" + path.toStdString() + "\"");
    return picture;
}

TImgBtn* MakeButton(QWidget* parent, TBackImg* back, const QRect& place, const QPixmap& down,
                    const QPoint& downAt, TImgBtn::IMGB_Mode mode) {
    auto* button = new TImgBtn(parent);
    button->setGeometry(place);
    button->SetBackImg(back);
    button->SetMode(mode);
    button->SetDownBmp(down);
    button->SetDownPos(downAt);
    return button;
}

TMLField* MakeField(QWidget* parent, const QRect& place, const QFont& font,
                    const QPixmap* background) {
    auto* field = new TMLField(parent);
    field->setGeometry(place);
    field->setFont(font);
    field->SetFontColor(Qt::black);
    field->SetMode(FD_mode(fdm_AutoRefresh) | fdm_Wrap | fdm_BackDraw);
    // The field paints the window's picture under itself, arrows included.
    field->SetSharedBackground(background);
    field->setAttribute(Qt::WA_OpaquePaintEvent);
    return field;
}

} // namespace

// database_ is built from the member messageBox_, since the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so messageBox_ has to stay declared
// before database_.
TfrmGlossary::TfrmGlossary(const QString& programDir, DictionaryLibrary& library,
                           const InterfaceSounds& sounds, GlossaryDatabase::MessageBox messageBox)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      programDir_(programDir), sounds_(sounds), messageBox_(std::move(messageBox)),
      database_(library, messageBox_) {
    CloseOnKeys(this, {QKeySequence(Qt::Key_Escape)});
    setWindowTitle(QStringLiteral("單字一覽表"));
    setFont(Font(QStringLiteral("System"), kWindowFontHeight, false));
    // Has to come before CreateControls, which sizes the background from rect().
    setFixedSize(glossary::ClientSize);
    // Closing this window, even as the last one visible, must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateControls();
    ConnectControls();
    EntryField.WordColor = Qt::black;
    EntryField.PhoneticColor = Qt::red;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmGlossary::~TfrmGlossary() = default;

void TfrmGlossary::CreateControls() {
    // Created first, so it lies below its sibling controls, which Qt stacks in order of creation.
    imgBack = new TBackImg(this);
    imgBack->setGeometry(rect());
    imgBack->SetBitmap(LoadPicture(programDir_, glossary::BackgroundFile));
    // Points at the bitmap held by imgBack, not at a copy, so the picture must be set before the
    // fields receive it.
    const QPixmap* background = &imgBack->Bitmap();

    const TImgBtn::IMGB_Mode noEffect(TImgBtn::mbmNoEffect);
    btnPrev = MakeButton(this, imgBack, glossary::PrevButton,
                         LoadPicture(programDir_, glossary::PrevFile),
                         glossary::PrevPicture.topLeft(), noEffect);
    btnNext = MakeButton(this, imgBack, glossary::NextButton,
                         LoadPicture(programDir_, glossary::NextFile),
                         glossary::NextPicture.topLeft(), noEffect);

    outMean = MakeField(this, glossary::EntryPane,
                        Font(QStringLiteral("System"), kEntryHeight, true), background);
    const QFont words = Font(QStringLiteral("Times New Roman"), kWordHeight, true);
    outWord1 = MakeField(this, glossary::Column1, words, background);
    outWord2 = MakeField(this, glossary::Column2, words, background);
    // Whole lines only: a column 330 pixels high would hold 330 / 16 = 20 words, the remaining 10
    // pixels staying empty.
    LinesPerColumn_ = outWord1->height() / kWordHeight;

    btnClose = MakeButton(this, imgBack, glossary::CloseButton,
                          LoadPicture(programDir_, glossary::CloseFile),
                          glossary::ClosePicture.topLeft(), {});

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setGeometry(glossary::EntryScroll);
    ScrollBar1->setPageStep(kScrollPage);
    // Hidden explicitly, so that show() on the window does not reveal them; FillColumns and
    // UpdateScrollBar decide when they appear.
    ScrollBar1->hide();
    btnPrev->hide();
    btnNext->hide();
}

void TfrmGlossary::ConnectControls() {
    for (TMLField* column : {outWord1, outWord2}) {
        connect(column, &TMLField::OnMouseDown, this,
                Guarded([this, column](Qt::MouseButton, Qt::KeyboardModifiers, int, int y) {
                    ColumnMouseDown(column, y);
                }));
    }
    for (TImgBtn* button : {btnPrev, btnNext, btnClose})
        connect(button, &TImgBtn::OnMouseDown, this, Guarded([this] { sounds_.Play(isClick); }));
    connect(btnPrev, &TImgBtn::OnClick, this, Guarded(this, &TfrmGlossary::btnPrevClick));
    connect(btnNext, &TImgBtn::OnClick, this, Guarded(this, &TfrmGlossary::btnNextClick));
    connect(btnClose, &TImgBtn::OnClick, this, Guarded(this, &TfrmGlossary::btnCloseClick));
    // The sign turns over: a bar at 30 gives the field an offset of -30, which moves the entry up.
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            Guarded([this](int position) { outMean->SetVScroll(-position); }));
}

// The record of the column's first line; line n of the column shows this record plus n.
int32_t TfrmGlossary::ColumnRecord(const TMLField* column) const {
    return column == outWord2 ? column2Tag_ : column1Tag_;
}

// Another film's glossary replaces the open one. The chapter on show changes only when the new
// one is found, so that a refused chapter leaves the window working on the old one.
void TfrmGlossary::ShowGlossary(const QString& glossaryFile, uint16_t chapter) {
    // Resolved before the comparison, so that the same glossary asked for again is recognised and
    // stays open.
    const QString path = Drives::ResolveRelative(programDir_, glossaryFile);
    if (database_.IsOpen() && database_.Path() != path)
        database_.Close();
    if (!database_.IsOpen())
        database_.Open(path);
    if (!database_.SeekChapter(chapter)) {
        messageBox_(QStringLiteral("No vocabulary for this chapter!"));
        return;
    }
    ChapterShown_ = chapter;
    FirstRec_ = database_.CurrentRecord();
    // The chapter ends just before the next one begins: if that starts at record 165, LastRec_ is
    // 164. When no chapter has the next number, the range runs to the last record of the table.
    if (database_.SeekChapter(chapter + 1))
        LastRec_ = database_.CurrentRecord() - 1;
    else
        LastRec_ = database_.RecordCount() - 1;
    // The search for the next chapter moved the cursor, and FillColumns starts from the cursor.
    database_.GoTo(FirstRec_);
    FillColumns();
    // A minimised window comes back when the learner asks for the glossary again.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Appends up to a column of words from the cursor on, which must stand on a word of ChapterShown_.
// True means the column is full and the cursor is on the next word of the chapter; false means the
// chapter or the table has ended, even if the last word just filled the column.
bool TfrmGlossary::CollectWords(QByteArray& text) {
    for (int count = 0; count < LinesPerColumn_; ++count) {
        if (count > 0)
            text += "\r\n";
        text += database_.Word();
        if (!database_.Next() || database_.Chapter() != ChapterShown_)
            return false;
    }
    return true;
}

void TfrmGlossary::FillColumns() {
    column1Tag_ = database_.CurrentRecord();
    outWord1->Clear();
    outWord2->Clear();
    // Stands when there is no second column: LastRec_ plus a column is past LastRec_, so the next
    // arrow stays hidden.
    column2Tag_ = LastRec_;
    QByteArray words;
    const bool more = CollectWords(words);
    outWord1->AddText(words, true);
    if (more) {
        column2Tag_ = database_.CurrentRecord();
        words.clear();
        CollectWords(words);
        outWord2->AddText(words, true);
    }
    ShowArrow(btnPrev, column1Tag_ > FirstRec_);
    // Shown only if a word lies beyond the second column. With 20 lines and column 2 starting at
    // record 120, LastRec_ must be at least 140.
    ShowArrow(btnNext, column2Tag_ + LinesPerColumn_ <= LastRec_);
    outWord1->repaint();
    outWord2->repaint();
    ChooseLine(outWord1, 0);
}

// The arrows are drawn into the picture; the buttons only take the clicks.
void TfrmGlossary::ShowArrow(TImgBtn* button, bool available) {
    imgBack->PaintArea(button->DownRect(), available ? &button->DownBmp() : nullptr);
    button->setVisible(available);
}

// Gives the previous choice its normal colour back, marks the new line blue and shows its entry.
// Relies on run n of a column being the word of its nth record.
void TfrmGlossary::ChooseLine(TMLField* column, int line) {
    // After a page turn SelLine_ still refers to the old page, so it is checked against the runs
    // the column has now.
    if (SelField_ && SelLine_ >= 0 && SelLine_ < SelField_->RunCount()) {
        SelField_->Runs()[static_cast<size_t>(SelLine_)].Color = SelField_->FontColor();
        // The same column is repainted below, once the new line is coloured too.
        if (SelField_ != column)
            SelField_->repaint();
    }
    if (line < 0 || line >= column->RunCount())
        return;
    TextRun& run = column->Runs()[static_cast<size_t>(line)];
    run.Color = Qt::blue;
    column->repaint();
    SelField_ = column;
    SelLine_ = line;
    database_.GoTo(ColumnRecord(column) + line);
    EntryField.Show(*outMean, database_.Explain(), QByteArray(run.Text, run.Len));
    // Needed besides the bar's reset, because setValue(0) emits no signal when the bar is already
    // at 0.
    outMean->SetVScroll(0);
    UpdateScrollBar();
}

// The bar scrolls until only the last quarter of the field's height of the entry is left on show.
void TfrmGlossary::UpdateScrollBar() {
    const int bottom = outMean->RunCount() > 0 ? outMean->Runs().back().Bottom : 0;
    if (bottom < outMean->height()) {
        ScrollBar1->hide();
        return;
    }
    // With a field 200 pixels high and an entry ending at 300, the maximum is 250, which leaves
    // the last 50 pixels in view.
    ScrollBar1->setMaximum(bottom - outMean->height() / 4);
    ScrollBar1->setValue(0);
    ScrollBar1->show();
}

void TfrmGlossary::ColumnMouseDown(TMLField* column, int y) {
    const int line = y / kWordHeight;
    if (line >= 0 && line < column->RunCount()) {
        sounds_.Play(isClick);
        ChooseLine(column, line);
    } else {
        sounds_.Play(isRefused);
    }
}

// Steps back one column, so the first column's words move into the second. The step is limited to
// the distance from FirstRec_ and cannot leave the chapter.
void TfrmGlossary::btnPrevClick() {
    const int32_t back = column1Tag_ - FirstRec_;
    if (back <= 0 || !database_.IsOpen()) {
        sounds_.Play(isRefused);
        return;
    }
    sounds_.Play(isClick);
    database_.GoTo(column1Tag_ - std::min(back, LinesPerColumn_));
    FillColumns();
}

// Steps forward one column, so the second column becomes the first. The test agrees with the
// arrow's in FillColumns: from record 100 with 20 lines, LastRec_ must reach 140.
void TfrmGlossary::btnNextClick() {
    if (column1Tag_ + 2 * LinesPerColumn_ > LastRec_ || !database_.IsOpen()) {
        sounds_.Play(isRefused);
        return;
    }
    sounds_.Play(isClick);
    database_.GoTo(column1Tag_ + LinesPerColumn_);
    FillColumns();
}

// Goes through closeEvent, like the title bar's button, so the database is closed here too.
void TfrmGlossary::btnCloseClick() {
    close();
}

// However the window is closed, it is only hidden, and its database closes.
void TfrmGlossary::closeEvent(QCloseEvent* event) {
    // ShowGlossary opens it again on the next request; until then the paging handlers refuse, as
    // they test IsOpen.
    database_.Close();
    QWidget::closeEvent(event);
}

} // namespace tavora
