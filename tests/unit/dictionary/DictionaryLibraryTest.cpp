/*
 * Checks binding to the dictionary library at run time: success with the library beside the
 * program, and the state left behind when loading fails or an entry point is absent.
 */
#include "dictionary/DictionaryLibrary.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tavora {
namespace {

TEST(DictionaryLibraryTest, BindsTheLibraryBesideTheProgram) {
    DictionaryLibrary library;
    QStringList boxes;
    EXPECT_TRUE(library.Bind(
        [&](const QString& title, const QString& text) { boxes << title + ": " + text; }));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(library.IsBound());
    // The database does not exist, so the bound call must report failure with a negative value.
    EXPECT_LT(library.CDBCmd(0, "mldb+/nonexistent.xdb"), 0);
    library.Release();
    EXPECT_FALSE(library.IsBound());
}

TEST(DictionaryLibraryTest, FirstFailureIsShownAndNothingStaysBound) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"libNoSuchDictionary.so", "Warning: Cannot load DICxx.DLL"},
        {"libsqlite3.so.0", "Warning: GetProc:CDBCmd error"}, // a library without the entry points
    };
    for (const auto& c : cases) {
        DictionaryLibrary library;
        QStringList boxes;
        EXPECT_FALSE(library.Bind(
            [&](const QString& title, const QString& text) { boxes << title + ": " + text; },
            c.file));
        // Exactly one box is expected: binding stops at the first failure and does not report each
        // further entry point.
        EXPECT_EQ(boxes, QStringList{c.message}) << c.file;
        EXPECT_FALSE(library.IsBound());
        // Unbound calls must return their failure value, -1 or null, instead of jumping through an
        // unset pointer.
        EXPECT_EQ(library.CDBCmd(0, "mldb+x.xdb"), -1);
        EXPECT_EQ(library.GetDBStr(2, 0), nullptr);
        EXPECT_EQ(library.GetDBLong(1, 6), -1);
        EXPECT_EQ(library.CDBCmdLong(5, 0), -1);
        EXPECT_EQ(library.EZWaveCmd(20, 1, "!0"), -1);
    }
}

} // namespace
} // namespace tavora
