#include "dictionary/GlossaryDatabase.h"

#include <QFile>

namespace tavora {

namespace {

// Library command codes, added to the database's base where they act on one database.
enum Command {
    cmdOpen = 0,
    cmdInfo = 1,
    cmdField = 2,
    cmdGoTo = 5,
    cmdNext = 6,
    cmdClose = 10,
    cmdOpenIndex = 100,
    cmdSeek = 108,
};
enum InfoItem { infoRecordCount = 6, infoCurrentRecord = 7 };
constexpr int kBaseStep = 1000;
constexpr int32_t kExactMatch = 1;

} // namespace

GlossaryDatabase::GlossaryDatabase(DictionaryLibrary& library, MessageBox messageBox)
    : library_(library), messageBox_(std::move(messageBox)) {}

GlossaryDatabase::~GlossaryDatabase() {
    Close();
}

void GlossaryDatabase::Open(const QString& path) {
    Close();
    const QByteArray file = QFile::encodeName(path);
    const int32_t handle = library_.CDBCmd(cmdOpen, ("mldb+" + file).constData());
    if (handle < 0) {
        messageBox_("Cannot open " + path);
        return;
    }
    FBase = (handle + 1) * kBaseStep;
    path_ = path;
    if (library_.CDBCmd(cmdOpenIndex, file.constData()) < 0) {
        messageBox_("Cannot open index");
        Close();
        return;
    }
    ChapField = library_.CDBCmd(cmdField, "chap");
    GlossWordField = library_.CDBCmd(cmdField, "e_word");
    GlossExplainField = library_.CDBCmd(cmdField, "explain");
    if (ChapField < 0 || GlossWordField < 0 || GlossExplainField < 0) {
        messageBox_("Get field error!");
        Close();
    }
}

void GlossaryDatabase::Close() {
    if (FBase >= 0)
        library_.CDBCmd(FBase + cmdClose, nullptr);
    FBase = -1;
    path_.clear();
}

bool GlossaryDatabase::SeekChapter(int chapter) {
    return IsOpen() &&
           library_.CDBCmd(FBase + cmdSeek, QByteArray::number(chapter).constData()) >= kExactMatch;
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
    const char* text = library_.GetDBStr(FBase + cmdField, field);
    return text ? QByteArray(text) : QByteArray();
}

} // namespace tavora
