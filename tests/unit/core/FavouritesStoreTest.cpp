/*
 * Checks the two places favourites are kept: built-in ones as numbered lines in an ini file's
 * section for the film, and the user's own as numbered subkeys in the registry. The format tests
 * cover the conversion of single values and lines without a fixture. The others write an ini file
 * or subkeys, then read through a store and compare descriptions or numbers. Numbering is the main
 * concern: gaps end the built-in list but not the user's, and new entries take the first free
 * number.
 */
#include "core/FavouritesStore.h"

#include "core/Discovery.h"
#include "platform/Big5.h"
#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavora;

namespace {

const QString Key = QStringLiteral("AVSEQ01.DAT2048");

class FavouritesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Removes what an earlier test left, since the registry outlasts the fixture.
        registry.DeleteKey("Software\\Tavora");
        iniName = dir.path() + "/Tavora.ini";
    }

    void WriteIni(const QByteArray& text) {
        // Opening for writing alone truncates, so each call replaces the whole ini file.
        QFile file(iniName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Builds a new store on each call, so what it returns has been read from the registry or the
    // ini file and not remembered by an earlier store.
    FavouritesStore Store() { return FavouritesStore(registry, iniName, Key); }

    // A user subkey written by hand, as another program or a damaged registry might leave it.
    void WriteSubkey(const QString& name, const std::function<void(Registry&)>& write) {
        // The subkey must be open while the callback writes, as the callback gives value names
        // only. Closing it afterwards keeps later writes from landing there.
        ASSERT_TRUE(registry.OpenKey(Store().FavouritesKey() + "\\" + name, true));
        write(registry);
        registry.CloseKey();
    }

    static std::vector<QString> Descriptions(const std::vector<Favourite>& favourites) {
        std::vector<QString> texts;
        for (const Favourite& favourite : favourites)
            texts.push_back(favourite.description);
        return texts;
    }

    QTemporaryDir dir;
    QString iniName;
    Registry registry;
};

TEST(FavouritesStoreFormat, DoublesAreEightLittleEndianBytes) {
    const QByteArray bytes = FavouritesStore::DoubleBytes(12.5);
    // 12.5 is 0x4029000000000000 as an IEEE double, so the lowest byte comes first and 29 40 last.
    EXPECT_EQ(bytes.toHex(), "0000000000002940");
    EXPECT_EQ(FavouritesStore::BytesDouble(bytes), 12.5);
    EXPECT_FALSE(FavouritesStore::BytesDouble(bytes.left(4)));
    // The length must be exactly 8, and the eight bytes of a NaN are refused too.
    EXPECT_FALSE(FavouritesStore::BytesDouble(bytes + '\0'));
    EXPECT_FALSE(FavouritesStore::BytesDouble(FavouritesStore::DoubleBytes(qQNaN())));
}

TEST(FavouritesStoreFormat, IniLinesReadTheirThreeParts) {
    struct Case {
        QByteArray line;
        std::optional<Favourite> expected;
    };
    const QByteArray big5 = UnicodeToBig5(QStringLiteral("開場白"));
    const std::vector<Case> cases = {
        {"Opening, 12.5, 20.25", Favourite{12.5, 20.25, "Opening"}},
        {"  Point ,7,7  ", Favourite{7, 7, "Point"}},
        {big5 + ", 0, 1e1", Favourite{0, 10, QStringLiteral("開場白")}},
        {", 1, 2", Favourite{1, 2, ""}},
        {"Hello, world, 1, 2", std::nullopt}, // a comma in the description
        {"Opening, 12.5, 20.25, spare", Favourite{12.5, 20.25, "Opening"}},
        {"Opening, 12.5, 20.25,", Favourite{12.5, 20.25, "Opening"}},
        {"Opening, 1, 2, 3, 4", Favourite{1, 2, "Opening"}},
        {"Opening, twelve, 20", std::nullopt},
        {"Opening, 12", std::nullopt},
        {"Opening, 12, ", std::nullopt},
        {"Opening, nan, 3", std::nullopt},
        {"Opening, 1, 2" + QByteArray(1100, ' '), std::nullopt}, // longer than a line
    };
    // The first comma ends the description and the next two parts must be numbers; text after a
    // third comma is ignored. "Hello, world, 1, 2" therefore fails on "world" as a start.
    for (const Case& c : cases)
        EXPECT_EQ(FavouritesStore::ParseIniLine(c.line), c.expected) << c.line.constData();
}

TEST(FavouritesStoreFormat, LongDescriptionsAreCutOnACharacterBoundary) {
    // 127 two-byte characters and one more: the 255th byte would split the last one.
    const QString text = QString(128, QChar(0x958B)); // 開
    const std::optional<Favourite> read =
        FavouritesStore::ParseIniLine(UnicodeToBig5(text) + ", 1, 2");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->description, QString(127, QChar(0x958B)));
    // One-byte characters can fill the limit exactly, so here nothing is lost to a split
    // character.
    const std::optional<Favourite> ascii =
        FavouritesStore::ParseIniLine(QByteArray(300, 'a') + ", 1, 2");
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->description.size(), FavouritesStore::MaxIniDescription);
}

TEST(FavouritesStoreFormat, IniLinesWriteWhatTheyRead) {
    const Favourite favourite{12.5, 1.0 / 3, QStringLiteral("A, b")};
    const QByteArray line = FavouritesStore::FormatIniLine(favourite);
    // The comma in the description becomes a full-width one, because a plain comma would end the
    // description on reading. Numbers are written with 15 significant digits.
    EXPECT_EQ(line, UnicodeToBig5(QStringLiteral("A， b")) + ", 12.5, 0.333333333333333");
    const std::optional<Favourite> read = FavouritesStore::ParseIniLine(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->description, QStringLiteral("A， b"));
    // Only the start is compared: 12.5 comes back exactly, while a third cut to 15 digits does
    // not.
    EXPECT_EQ(read->start, 12.5);
}

TEST_F(FavouritesStoreTest, BuiltInRowsStopAtTheFirstGapAndSkipSpoiltLines) {
    WriteIni("[other]\r\nFavorites1=Other, 1, 2\r\n"
             "[avseq01.dat2048]\r\n"
             "Favorites1=First, 1, 2\r\n"
             "Favorites2=Bad, x, 2\r\n"
             "Favorites3=" +
             QByteArray(1100, 'z') +
             ", 1, 2\r\n"
             "Favorites4=Fourth, 4, 5\r\n"
             "Favorites6=After the gap, 6, 7\r\n");
    EXPECT_EQ(Descriptions(Store().BuiltIn()), (std::vector<QString>{"First", "Fourth"}));
}

TEST_F(FavouritesStoreTest, MissingIniFileGivesNoBuiltInRows) {
    EXPECT_TRUE(Store().BuiltIn().empty());
    EXPECT_TRUE(FavouritesStore(registry, {}, Key).BuiltIn().empty());
}

TEST_F(FavouritesStoreTest, AddBuiltInFillsTheFirstEmptyNumber) {
    WriteIni("[AVSEQ01.DAT2048]\r\nFavorites1=First, 1, 2\r\nFavorites3=Third, 3, 4\r\n");
    // The new line goes into the gap at 2, which also makes "Third" reachable; the next free
    // number is then 4.
    EXPECT_EQ(Store().AddBuiltIn({5, 6, "Added"}), 2);
    EXPECT_EQ(Descriptions(Store().BuiltIn()), (std::vector<QString>{"First", "Added", "Third"}));
    EXPECT_EQ(Store().AddBuiltIn({7, 8, "Next"}), 4);
    EXPECT_TRUE(Store().User().empty());
    // The folder "missing" doesn't exist, so the ini file can't be written and no number comes
    // back.
    EXPECT_FALSE(FavouritesStore(registry, dir.path() + "/missing/x.ini", Key).AddBuiltIn({}));
}

TEST_F(FavouritesStoreTest, AddUserTakesTheFirstFreeNumber) {
    FavouritesStore store = Store();
    EXPECT_EQ(store.AddUser({1, 2, "one"}), 1);
    EXPECT_EQ(store.AddUser({3, 3, "two"}), 2);
    // Frees number 1 while 2 stays in use, so the next favourite must go before "two" and not
    // after it.
    registry.DeleteKey(store.FavouritesKey() + "\\1");
    EXPECT_EQ(store.AddUser({5, 4, "again"}), 1);
    const std::vector<Favourite> user = Store().User();
    ASSERT_EQ(user.size(), 2u);
    // A start later than the end is kept as given.
    EXPECT_EQ(user[0], (Favourite{5, 4, "again"}));
    EXPECT_EQ(user[1], (Favourite{3, 3, "two"}));
    // Written as the other player reads them.
    ASSERT_TRUE(registry.OpenKey(FilmRegistryKey(Key) + "\\Favorites\\2", false));
    EXPECT_EQ(registry.GetDataType("From"), RegistryType::Binary);
    EXPECT_EQ(registry.ReadBinaryData("From"), FavouritesStore::DoubleBytes(3));
    EXPECT_EQ(registry.ReadString("Descript"), "two");
}

TEST_F(FavouritesStoreTest, UnreadableUserFavouritesAreLeftOut) {
    const QByteArray one = FavouritesStore::DoubleBytes(1);
    // A complete favourite. It is written under 1, 7 and "notanumber", and two are expected back,
    // since a subkey's name must be a number.
    auto good = [&](Registry& r) {
        r.WriteBinaryData("From", one);
        r.WriteBinaryData("To", one);
        r.WriteString("Descript", "good");
    };
    WriteSubkey("1", good);
    WriteSubkey("2", [&](Registry& r) {
        r.WriteString("From", "1");
        r.WriteBinaryData("To", one);
        r.WriteString("Descript", "string From");
    });
    WriteSubkey("3", [&](Registry& r) {
        r.WriteBinaryData("From", one.left(4));
        r.WriteBinaryData("To", one);
        r.WriteString("Descript", "short From");
    });
    WriteSubkey("4", [&](Registry& r) {
        // No description is written, and a missing value leaves the favourite out like one of the
        // wrong type.
        r.WriteBinaryData("From", one);
        r.WriteBinaryData("To", one);
    });
    WriteSubkey("5", [&](Registry& r) {
        r.WriteBinaryData("From", one);
        r.WriteInteger("To", 1);
        r.WriteString("Descript", "integer To");
    });
    WriteSubkey("6", [&](Registry& r) {
        r.WriteBinaryData("From", one);
        r.WriteBinaryData("To", one);
        r.WriteInteger("Descript", 3);
    });
    WriteSubkey("notanumber", good);
    // Comes after five unreadable subkeys: these are skipped and don't end the list.
    WriteSubkey("7", good);
    EXPECT_EQ(Descriptions(Store().User()), (std::vector<QString>{"good", "good"}));
}

TEST_F(FavouritesStoreTest, RewriteNumbersUserRowsByListPosition) {
    WriteIni("[AVSEQ01.DAT2048]\r\nFavorites1=B1, 1, 2\r\nFavorites2=B2, 3, 4\r\n");
    FavouritesStore store = Store();
    for (const char* text : {"u1", "u2", "u3"})
        store.AddUser({10, 20, text});
    // Built-in rows come first, so the list is B1, B2, u1, u2, u3 and index 2 is the first user
    // row.
    std::vector<FavouriteRow> rows = store.Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].source, FavoriteSource::BuiltIn);
    EXPECT_EQ(rows[2].source, FavoriteSource::User);
    rows.erase(rows.begin() + 2); // delete "u1"
    store.RewriteUser(rows);
    // The number is the row's place in the whole list, counted from 1 with the built-in rows: u2
    // is now third and u3 fourth. Numbers 1 and 2 stay free, so the next favourite added gets 1.
    EXPECT_EQ(registry.GetKeyNames(store.FavouritesKey()), (QStringList{"3", "4"}));
    EXPECT_EQ(Descriptions(store.User()), (std::vector<QString>{"u2", "u3"}));
    EXPECT_EQ(store.AddUser({0, 0, "next"}), 1);
}

TEST_F(FavouritesStoreTest, RewriteWithoutUserRowsEmptiesTheKey) {
    FavouritesStore store = Store();
    store.AddUser({1, 2, "gone"});
    // A list without user rows means that the user has deleted them, so their subkeys must go as
    // well.
    store.RewriteUser({});
    EXPECT_TRUE(store.User().empty());
    EXPECT_TRUE(registry.GetKeyNames(store.FavouritesKey()).isEmpty());
}

} // namespace
