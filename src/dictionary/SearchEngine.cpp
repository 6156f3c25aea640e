/*
 * Looks up words in a dictionary database and fills pages of headwords between two navigation
 * lines. Lookup seeks to the word's key, then FillPage reads records one by one in either
 * direction and handles window messages between them. Seeks, moves and field reads add FBase to
 * their command codes, and -1 there means that no database is open. They share the database's
 * current record, so a field must be read right after the positioning meant for it.
 */
#include "dictionary/SearchEngine.h"

#include "dictionary/EngineDatabase.h"
#include "dictionary/SearchKey.h"
#include "dictionary/TextCase.h"
#include "engine/EngineCommands.h"
#include "platform/Big5.h"
#include "platform/MessagePump.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>

namespace tavora {

using namespace engine;

namespace {

constexpr int kMinWords = 1;
constexpr int kMaxWords = 25;

// Item texts are Big5, so the navigation lines are converted to match; each is converted once, on
// first use.
std::string ToBig5(const char* utf8) {
    return UnicodeToBig5(QString::fromUtf8(utf8)).toStdString();
}

const std::string& FirstEntry() {
    static const std::string text = ToBig5("-- 第一筆 --");
    return text;
}
const std::string& PreviousPage() {
    static const std::string text = ToBig5("-- 上一頁 --");
    return text;
}
const std::string& NextPage() {
    static const std::string text = ToBig5("-- 下一頁 --");
    return text;
}
const std::string& LastEntry() {
    static const std::string text = ToBig5("--最後一筆--");
    return text;
}
const std::string& Interrupted() {
    static const std::string text = ToBig5("--使用者中斷--");
    return text;
}

} // namespace

std::string CutWordItemText(std::string_view text) {
    size_t end = 0;
    while (end < text.size()) {
        // A byte from 0x80 up counts as the first of a two-byte character, so the cut never splits
        // one: with a single byte left below the limit, such a character is dropped whole.
        const size_t next = end + (static_cast<unsigned char>(text[end]) >= 0x80 ? 2 : 1);
        if (next > TWordItem::kMaxText)
            break;
        end = next;
    }
    // A lone lead byte at the end of the text carries end one past it, and the minimum brings it
    // back.
    return std::string(text.substr(0, std::min(end, text.size())));
}

void TSearchEngine::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

TSearchEngine::TSearchEngine(DictionaryLibrary& library, MessageBox messageBox)
    : library_(library), messageBox_(std::move(messageBox)) {}

TSearchEngine::~TSearchEngine() {
    CloseDatabase();
}

// A count outside the range is ignored rather than clamped: 0 or 26 leaves the earlier setting in
// force.
void TSearchEngine::SetMaxWords(int count) {
    if (count >= kMinWords && count <= kMaxWords)
        FMaxWords = static_cast<uint16_t>(count);
}

void TSearchEngine::CloseDatabase() {
    CloseEngineDatabase(library_, FBase);
    FBase = -1;
}

void TSearchEngine::OpenDatabase(const QString& path) {
    CloseDatabase();
    // The count of the previous page must not outlive its database, since Lookup returns it when a
    // seek fails.
    FCount = 0;
    FBase = OpenEngineDatabase(library_, path, messageBox_,
                               {{"e_word", &WordField}, {"explain", &ExplainField}});
}

std::string TSearchEngine::ReadField(int32_t field) const {
    if (FBase < 0)
        return {};
    const char* text = library_.GetDBStr(FBase + cmdField, field);
    return text ? text : "";
}

int TSearchEngine::Lookup(int step, const std::string& word, std::vector<TWordItem>& page) {
    if (FBase < 0)
        return 0;
    // No headword at or after the word: the caller shows the previous page again.
    if (library_.CDBCmd(FBase + cmdSeek, MakeSearchKey(word).c_str()) < 0)
        return FCount;
    // Only the sign of step matters, and 0 goes forwards.
    FillPage(step < 0 ? -1 : 1, page);
    return FCount;
}

void TSearchEngine::SetItem(std::vector<TWordItem>& page, int index, const std::string& text,
                            int32_t recNo, uint8_t tag) {
    TWordItem& item = page[static_cast<size_t>(index)];
    item.Text = CutWordItemText(text);
    item.RecNo = recNo;
    item.Tag = tag;
}

void TSearchEngine::FillPage(int step, std::vector<TWordItem>& page) {
    // Two extra places hold the opening and closing lines, so 25 words need 27. A larger page is
    // not shrunk, and items from FCount on may be left over from before.
    if (page.size() < static_cast<size_t>(FMaxWords) + 2)
        page.resize(static_cast<size_t>(FMaxWords) + 2);
    FBusy = true;
    FCancel = false;
    int32_t record = library_.GetDBLong(cmdInfo, infoCurrentRecord);
    // Nothing comes before record 0, so the top line is then inert instead of leading to a
    // previous page.
    if (record == 0)
        SetItem(page, 0, FirstEntry(), 0, TWordItem::tagInert);
    else
        SetItem(page, 0, PreviousPage(), 0, TWordItem::tagPreviousPage);
    FCount = 1;
    bool moved = true;
    // The current record is taken before any move, so a page has at least one headword. With
    // FMaxWords at 3 the words fill places 1 to 3, the closing line takes 4, and FCount ends at 5.
    do {
        SetItem(page, FCount, ReadField(WordField), record, TWordItem::tagInert);
        ++FCount;
        // Typing and Esc reach the window between headwords, so a long fill can be cancelled.
        PumpMessages();
        record += step;
        // An absolute move: a lookup run by the pumped messages cannot shift this page.
        moved = library_.CDBCmdLong(FBase + cmdGoTo, record) >= 0;
    } while (FCount <= FMaxWords && moved);

    if (step > 0) {
        // The interrupted line keeps the next-page tag, so it can still lead onwards.
        if (FCancel)
            SetItem(page, FCount, Interrupted(), 0, TWordItem::tagNextPage);
        else if (moved)
            SetItem(page, FCount, NextPage(), 0, TWordItem::tagNextPage);
        else
            SetItem(page, FCount, LastEntry(), 0, TWordItem::tagInert);
        ++FCount;
    } else {
        SetItem(page, FCount, NextPage(), 0, TWordItem::tagNextPage);
        ++FCount;
        if (FCancel)
            page[0].Text = Interrupted();
        else if (!moved)
            SetItem(page, 0, FirstEntry(), 0, TWordItem::tagInert);
    }
    FBusy = false;
    // A backward fill collects the headwords in descending record order. With FCount at 5 this
    // turns round places 1 to 3 and leaves both navigation lines where they are.
    if (step < 0)
        std::reverse(page.begin() + 1, page.begin() + FCount - 1);
}

bool TSearchEngine::WordExists(const std::string& word) {
    return IsHeadword(library_, FBase, WordField, word);
}

// The seek and the steps move the current record, so a caller that needs its old place must go
// back to it.
bool IsHeadword(const DictionaryLibrary& library, int32_t base, int32_t wordField,
                const std::string& word) {
    // Only records of the word's own key can hold it: a seek that stops on a greater key needs no
    // records read, which matters in a dictionary where most words start some longer headword.
    if (base < 0 || library.CDBCmd(base + cmdSeek, MakeSearchKey(word).c_str()) != kSeekExact)
        return false;
    // Compares at most four records from where the seek stopped, and gives up sooner if there is
    // no next one.
    constexpr int kRecordsCompared = 4;
    for (int i = 0; i < kRecordsCompared; ++i) {
        const char* text = library.GetDBStr(base + cmdField, wordField);
        if (EqualsIgnoringCase(text ? text : "", word))
            return true;
        if (library.CDBCmdLong(base + cmdNext, 1) < 0)
            return false;
    }
    return false;
}

// On success ReadField reads from this record; without an open database nothing is sent.
bool TSearchEngine::GoToRecord(int32_t record) {
    return FBase >= 0 && library_.CDBCmdLong(FBase + cmdGoTo, record) >= 0;
}

std::string TSearchEngine::ItemsToText(const std::vector<TWordItem>& page, int count) {
    std::string text;
    // The count may exceed the page, and a negative one gives empty text. The break goes between
    // items only: a and b give "a\r\nb".
    const int last = std::min(count, static_cast<int>(page.size()));
    for (int i = 0; i < last; ++i) {
        if (i > 0)
            text += "\r\n";
        text += page[static_cast<size_t>(i)].Text;
    }
    return text;
}

} // namespace tavora
