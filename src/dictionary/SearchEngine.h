#pragma once

#include "dictionary/DictionaryLibrary.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavora {

// One line of a page of headwords: a headword or a marker.
struct TWordItem {
    enum Tags : uint8_t { tagInert = 0, tagNextPage = 8, tagPreviousPage = 9 };
    static constexpr size_t kMaxText = 40;

    std::string Text;  // Big5, at most kMaxText bytes
    int32_t RecNo = 0; // 0 for every marker
    uint8_t Tag = tagInert;
};

// The text cut to TWordItem::kMaxText bytes without splitting a Big5 character.
std::string CutWordItemText(std::string_view text);

// The English-Chinese dictionary "vezed.xdb": opens it, places it on the nearest headword, fills
// pages of headwords and tells whether a word is a headword. Every call goes through the library.
class TSearchEngine {
public:
    // Shows one of the engine's messages ("Cannot open ...") to the user.
    using MessageBox = std::function<void(const QString& text)>;
    static void ShowMessage(const QString& text);

    explicit TSearchEngine(DictionaryLibrary& library, MessageBox messageBox = ShowMessage);
    TSearchEngine(const TSearchEngine&) = delete;
    TSearchEngine& operator=(const TSearchEngine&) = delete;
    ~TSearchEngine();

    // 1 to 25 headwords a page; other values change nothing.
    void SetMaxWords(int count);
    // Opens the database, its index and the fields "e_word" and "explain" (WordField and
    // ExplainField); on failure says so and stays without a database.
    void OpenDatabase(const QString& path);
    // Text of a field of the current record; empty when there is none.
    std::string ReadField(int32_t field) const;
    // Places the database on the nearest headword of `word` and fills `page` forward (step +1) or
    // backward (step -1), markers included; gives FCount. When no headword is at or after the
    // word, `page` and FCount stay as they were and FCount is given; without a database, 0.
    int Lookup(int step, const std::string& word, std::vector<TWordItem>& page);
    // True when `word` (letter case ignored) is a headword; the database then stays on it.
    bool WordExists(const std::string& word);
    // Places the database on the record; false when there is no such record.
    bool GoToRecord(int32_t record);
    // The texts of the first `count` items, CR LF between them.
    static std::string ItemsToText(const std::vector<TWordItem>& page, int count);

    uint16_t FMaxWords = 10;
    int32_t FBase = -1;   // base code of the open database, -1 while none is open
    bool FBusy = false;   // a page fill is running
    uint16_t FCount = 0;  // items of the last page, markers included
    bool FCancel = false; // set while FBusy to interrupt the running fill
    // Field numbers of "e_word" (the headword) and "explain" (the entry text), set by
    // OpenDatabase.
    int32_t WordField = -1;
    int32_t ExplainField = -1;

private:
    void CloseDatabase();
    void FillPage(int step, std::vector<TWordItem>& page);
    void SetItem(std::vector<TWordItem>& page, int index, const std::string& text, int32_t recNo,
                 uint8_t tag);

    DictionaryLibrary& library_;
    MessageBox messageBox_;
};

// True when the word (letter case ignored) is a headword of the open database with that base:
// its search key is sought and the field of up to four records from there is compared. The
// database then stands on the headword.
bool IsHeadword(const DictionaryLibrary& library, int32_t base, int32_t wordField,
                const std::string& word);

} // namespace tavora
