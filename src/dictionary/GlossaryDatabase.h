#pragma once

#include "dictionary/DictionaryLibrary.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace tavora {

// A film's glossary database, read through the library: indexed by the decimal text of the
// chapter number, with the fields "chap", "e_word" and "explain". A chapter's records are
// consecutive and chapters follow one another in ascending order.
class GlossaryDatabase {
public:
    using MessageBox = std::function<void(const QString& text)>;

    GlossaryDatabase(DictionaryLibrary& library, MessageBox messageBox);
    GlossaryDatabase(const GlossaryDatabase&) = delete;
    GlossaryDatabase& operator=(const GlossaryDatabase&) = delete;
    ~GlossaryDatabase();

    // Opens the database, its index and its three fields; on failure says so and stays closed.
    void Open(const QString& path);
    void Close();
    bool IsOpen() const { return FBase >= 0; }
    const QString& Path() const { return path_; }

    // Places the database on the chapter's first record; false unless the chapter is in the
    // index exactly.
    bool SeekChapter(int chapter);
    int32_t CurrentRecord() const;
    int32_t RecordCount() const;
    bool GoTo(int32_t record);
    // Moves one record on; false past the last one.
    bool Next();
    // The fields of the current record.
    int32_t Chapter() const;
    QByteArray Word() const;
    QByteArray Explain() const;

    int32_t FBase = -1; // base code of the open database, -1 while closed
    int32_t ChapField = -1;
    int32_t GlossWordField = -1;
    int32_t GlossExplainField = -1;

private:
    QByteArray Text(int32_t field) const;

    DictionaryLibrary& library_;
    MessageBox messageBox_;
    QString path_;
};

} // namespace tavora
