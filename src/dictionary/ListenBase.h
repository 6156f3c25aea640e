#pragma once

#include "dictionary/DictionaryLibrary.h"
#include "dictionary/ListenQuestion.h"
#include "dictionary/SearchEngine.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace tavora {

// The listening test's word database "listen.xdb": for each headword ("e_word") the records of
// words that can stand in for it ("list"). Read through the dictionary-engine library.
class TListenBase {
public:
    using MessageBox = TSearchEngine::MessageBox;
    static constexpr int kMaxAlternatives = 3;

    explicit TListenBase(DictionaryLibrary& library,
                         MessageBox messageBox = TSearchEngine::ShowMessage);
    TListenBase(const TListenBase&) = delete;
    TListenBase& operator=(const TListenBase&) = delete;
    ~TListenBase();

    // Opens the database, its index and the fields "e_word" and "list"; on failure says so
    // ("Cannot open " and the path, "Cannot open index", "Get field error!") and stays closed.
    bool Open(const QString& path);
    bool IsOpen() const { return TestBase >= 0; }

    // Up to three substitutes of the word, picked at random among the words listed for any of
    // its base forms, each put back in the word's form and capital. None while closed.
    std::vector<std::string> FindAlternatives(const std::string& word, ListenRandom& random);

    int32_t TestBase = -1; // base code of the open database, -1 while closed
    int32_t WordField = -1;
    int32_t ListField = -1;

private:
    void Close();
    std::string Field(int32_t field) const;

    DictionaryLibrary& library_;
    MessageBox messageBox_;
};

} // namespace tavora
