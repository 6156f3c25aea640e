/*
 * Gives tests a search engine that works on a small fixture database through the real dictionary
 * library. Suite setup provides the Qt application object and binds the shared library; each test
 * then gets its own engine, whose messages are collected in messages_. A test calls OpenSmall
 * before it searches the fixture, and RecordOf turns a headword into the position expected for it.
 */
#pragma once

#include "dictionary/DictionaryLibrary.h"
#include "dictionary/SearchEngine.h"
#include "platform/Big5.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavora::test {

// Headwords of tests/fixtures/dictionary/small.tsv in record order (sorted by search key).
inline const std::vector<std::string>& SmallHeadwords() {
    static const std::vector<std::string> words = {
        UnicodeToBig5(QString::fromUtf8("你好")).toStdString(),
        "a",
        "able",
        "apple",
        "apply",
        "be",
        "bed",
        "box",
        "bus",
        "fly",
        "ice cream",
        "kiss",
        "like",
        "make",
        "play",
        "re-cover",
        "recover",
        "run",
        "see",
        "sing",
        "stop",
        "supercalifragilisticexpialidocious-and-more-words",
        "tax",
        "taxi",
        "try",
        "US",
        "us",
        "watch",
        "wish",
        "zoo"};
    return words;
}

// Counts from 0 and compares exact bytes, so "US" and "us" are different records. An unknown
// headword gives -1.
inline int RecordOf(const std::string& headword) {
    const auto& words = SmallHeadwords();
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == headword)
            return static_cast<int>(i);
    }
    return -1;
}

inline std::string Big5(const char* utf8) {
    return UnicodeToBig5(QString::fromUtf8(utf8)).toStdString();
}

// A search engine on the fixture dictionary through the real library, with its messages caught.
class DictionaryTest : public testing::Test {
protected:
    // Bound once for the whole test program, as the classroom binds it once for its run.
    static DictionaryLibrary& Library() {
        static DictionaryLibrary library;
        return library;
    }

    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv, so they must live as long as the
        // application object.
        static int argc = 1;
        static char name[] = "dictionary_test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object at a time, and several suites in a program may run this
        // setup.
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ASSERT_TRUE(Library().Bind(
            [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); }));
    }

    void SetUp() override {
        engine_ = std::make_unique<TSearchEngine>(
            Library(), [this](const QString& text) { messages_ << text; });
    }

    void OpenSmall() {
        engine_->OpenDatabase(TAVORA_SMALL_XDB);
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_GE(engine_->FBase, 1000);
        ASSERT_TRUE(messages_.isEmpty());
    }

    std::unique_ptr<TSearchEngine> engine_;
    QStringList messages_;
};

} // namespace tavora::test
