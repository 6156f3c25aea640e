/*
 * Reads one glossary at a time through the engine library: Open puts a base code in FBase, and
 * calls add a command number to it to name both the database and the action. SeekChapter, GoTo and
 * Next move the current record, and Chapter, Word and Explain read the fields of that record, so a
 * position has to be set first. While closed, the moves give false, Chapter gives -1 and the texts
 * are empty.
 */
#include "dictionary/GlossaryDatabase.h"

#include "dictionary/EngineDatabase.h"
#include "engine/EngineCommands.h"

namespace tavora {

using namespace engine;

GlossaryDatabase::GlossaryDatabase(DictionaryLibrary& library, MessageBox messageBox)
    : library_(library), messageBox_(std::move(messageBox)) {}

GlossaryDatabase::~GlossaryDatabase() {
    Close();
}

void GlossaryDatabase::Open(const QString& path) {
    // Closing first means that a failed open leaves an empty path instead of the previous
    // glossary's.
    Close();
    FBase = OpenEngineDatabase(
        library_, path, messageBox_,
        {{"chap", &ChapField}, {"e_word", &GlossWordField}, {"explain", &GlossExplainField}});
    if (IsOpen())
        path_ = path;
}

void GlossaryDatabase::Close() {
    CloseEngineDatabase(library_, FBase);
    FBase = -1;
    path_.clear();
}

bool GlossaryDatabase::SeekChapter(int chapter) {
    // FBase is -1 while closed, and adding it would turn cmdSeek into another code, so IsOpen is
    // tested first. Chapter 12 is sought as the text "12".
    return IsOpen() &&
           library_.CDBCmd(FBase + cmdSeek, QByteArray::number(chapter).constData()) >= kSeekExact;
}

// The seek and the moves make this database the library's current one, which the bare info codes
// read.
int32_t GlossaryDatabase::CurrentRecord() const {
    return library_.GetDBLong(cmdInfo, infoCurrentRecord);
}

int32_t GlossaryDatabase::RecordCount() const {
    return library_.GetDBLong(cmdInfo, infoRecordCount);
}

bool GlossaryDatabase::GoTo(int32_t record) {
    return IsOpen() && library_.CDBCmdLong(FBase + cmdGoTo, record) >= 0;
}

bool GlossaryDatabase::Next() {
    return IsOpen() && library_.CDBCmdLong(FBase + cmdNext, 1) >= 0;
}

int32_t GlossaryDatabase::Chapter() const {
    return IsOpen() ? library_.GetDBLong(FBase + cmdField, ChapField) : -1;
}

QByteArray GlossaryDatabase::Word() const {
    return Text(GlossWordField);
}

QByteArray GlossaryDatabase::Explain() const {
    return Text(GlossExplainField);
}

QByteArray GlossaryDatabase::Text(int32_t field) const {
    if (!IsOpen())
        return {};
    // A null answer becomes an empty text; otherwise the characters are copied, so the result does
    // not depend on the library's buffer.
    const char* text = library_.GetDBStr(FBase + cmdField, field);
    return text ? QByteArray(text) : QByteArray();
}

} // namespace tavora
