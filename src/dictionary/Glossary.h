#pragma once

#include "dictionary/DictField.h"
#include "dictionary/GlossaryDatabase.h"
#include "dictionary/InterfaceSounds.h"

#include <QPixmap>
#include <QWidget>
#include <cstdint>

class QScrollBar;

namespace tavora {

class TBackImg;
class TImgBtn;
class TMLField;

// A film's vocabulary, chapter by chapter: two columns of words on a picture background, paged a
// column at a time with arrows drawn into the picture, and the entry of the chosen word below.
// Made at first use and kept for the run; closing hides it and closes the database, so that the
// next film's glossary is opened afresh.
class TfrmGlossary : public QWidget {
    Q_OBJECT
public:
    // Loads the window's pictures from the program folder, where glossary files are found too; a
    // missing or unreadable picture throws an error naming its file. Glossaries are read through
    // the library, their messages go to the message box, clicks make the interface sounds.
    TfrmGlossary(const QString& programDir, DictionaryLibrary& library,
                 const InterfaceSounds& sounds, GlossaryDatabase::MessageBox messageBox);
    ~TfrmGlossary() override;

    TBackImg* imgBack;
    TImgBtn* btnPrev;
    TImgBtn* btnNext;
    TMLField* outMean;
    TMLField* outWord1;
    TMLField* outWord2;
    TImgBtn* btnClose;
    QScrollBar* ScrollBar1;

    // Shows the chapter of the glossary file (a path in the program folder). A chapter the
    // glossary lacks is only reported, and the window stays as it was.
    void ShowGlossary(const QString& glossaryFile, uint16_t chapter);
    // Highlights line i of the column and shows that word's entry.
    void ChooseLine(TMLField* column, int line);

    uint16_t ChapterShown() const { return ChapterShown_; }
    int32_t FirstRec() const { return FirstRec_; }
    int32_t LastRec() const { return LastRec_; }
    // The record of each column's first word.
    int32_t ColumnRecord(const TMLField* column) const;
    int LinesPerColumn() const { return LinesPerColumn_; }
    TMLField* SelField() const { return SelField_; }
    int SelLine() const { return SelLine_; }
    const GlossaryDatabase& Database() const { return database_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    // Fills both columns from the database's current record on.
    void FillColumns();
    // Words of the shown chapter from the current record on, at most LinesPerColumn; true when a
    // word of the chapter follows them.
    bool CollectWords(QByteArray& text);
    void ShowArrow(TImgBtn* button, bool available);
    void UpdateScrollBar();
    void ColumnMouseDown(TMLField* column, int y);
    void btnPrevClick();
    void btnNextClick();
    void btnCloseClick();

    QString programDir_;
    const InterfaceSounds& sounds_;
    GlossaryDatabase::MessageBox messageBox_;
    GlossaryDatabase database_;
    uint16_t ChapterShown_ = 0;
    int32_t FirstRec_ = 0;
    int32_t LastRec_ = -1;
    int LinesPerColumn_ = 0;
    int32_t column1Tag_ = 0;
    int32_t column2Tag_ = 0;
    TMLField* SelField_ = nullptr;
    int SelLine_ = -1;
    TDictField EntryField;
};

} // namespace tavora
