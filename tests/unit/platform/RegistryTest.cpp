/*
 * Exercises Registry, a store of keys and typed values kept in an SQLite file, through the same
 * calls a program makes. A test opens a Registry on a file, opens a key by its backslash path, and
 * then reads or writes values in that current key. Further tests cover how names are matched and
 * listed, what deletion takes along, and how separate Registry objects share one file. The last
 * ones cover failure: refused writes, the choice of the default file, and a file that is no
 * database.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tavora {
namespace {

// Each test gets its own temporary folder, so it starts without a store and leaves none behind.
class RegistryTest : public ::testing::Test {
protected:
    QString FileName(const QString& name = QStringLiteral("registry.db")) const {
        return dir_.filePath(name);
    }
    QTemporaryDir dir_;
};

TEST_F(RegistryTest, EachTypeReadsBackAndOtherReadersRefuseIt) {
    Registry registry(FileName());
    ASSERT_TRUE(registry.IsUsable());
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\AVSEQ01.DAT2048"), true));
    registry.WriteString(QStringLiteral("Title"), QStringLiteral("羅馬假期 Roman Holiday"));
    // The largest 32-bit value would come back changed if it were cut short or handled as signed
    // somewhere on the way.
    registry.WriteInteger(QStringLiteral("GNo"), 0xFFFFFFFFu);
    // The length is given because the first byte is NUL, which would otherwise end the data at
    // once.
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    registry.WriteBinaryData(QStringLiteral("Data"), bytes);

    EXPECT_EQ(registry.ReadString(QStringLiteral("Title")),
              QStringLiteral("羅馬假期 Roman Holiday"));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("GNo")), 0xFFFFFFFFu);
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Data")), bytes);

    struct Case {
        QString name;
        RegistryType type;
    };
    for (const Case& c : {Case{QStringLiteral("Title"), RegistryType::String},
                          Case{QStringLiteral("GNo"), RegistryType::DWord},
                          Case{QStringLiteral("Data"), RegistryType::Binary}}) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(registry.GetDataType(c.name), c.type);
        // Each value is tried with the two readers of the other types. Nothing is converted, so a
        // caller that does not know the type has to ask GetDataType first.
        if (c.type != RegistryType::String) {
            EXPECT_THROW(registry.ReadString(c.name), RegistryError);
        }
        if (c.type != RegistryType::DWord) {
            EXPECT_THROW(registry.ReadInteger(c.name), RegistryError);
        }
        if (c.type != RegistryType::Binary) {
            EXPECT_THROW(registry.ReadBinaryData(c.name), RegistryError);
        }
    }
}

TEST_F(RegistryTest, MissingValueIsAnError) {
    Registry registry(FileName());
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora"), true));
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("Panel")));
    // A missing value throws instead of giving a default such as 0, so a value that may be absent
    // needs a ValueExists check or a handler.
    EXPECT_THROW(registry.ReadInteger(QStringLiteral("Panel")), RegistryError);
    EXPECT_THROW(registry.ReadString(QStringLiteral("Panel")), RegistryError);
    EXPECT_THROW(registry.GetDataType(QStringLiteral("Panel")), RegistryError);
}

TEST_F(RegistryTest, RewriteChangesTypeAndKeepsFirstSpelling) {
    Registry registry(FileName());
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\Option"), true));
    registry.WriteString(QStringLiteral("ScanSpeed"), QStringLiteral("3"));
    // Another spelling of the name hits the same value: its type and data are replaced, and no
    // second entry appears in the list.
    registry.WriteInteger(QStringLiteral("SCANSPEED"), 5);
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("scanspeed")), 5u);
    EXPECT_THROW(registry.ReadString(QStringLiteral("ScanSpeed")), RegistryError);
    EXPECT_EQ(registry.GetValueNames(), QStringList{QStringLiteral("ScanSpeed")});
}

TEST_F(RegistryTest, KeyAndValueNamesCompareWithoutCase) {
    Registry registry(FileName());
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\Avseq01.dat2048"), true));
    registry.WriteString(QStringLiteral("Title"), QStringLiteral("x"));
    registry.CloseKey();

    // The key was closed, so this lookup and the next start from the full path, each spelled
    // differently from the one that created it.
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("SOFTWARE\\tavora\\AVSEQ01.DAT2048")));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("software\\TAVORA\\avseq01.DAT2048"), false));
    EXPECT_TRUE(registry.ValueExists(QStringLiteral("TITLE")));
    EXPECT_EQ(registry.ReadString(QStringLiteral("title")), QStringLiteral("x"));
    // Listing shows the names as first written.
    EXPECT_EQ(registry.GetKeyNames(QStringLiteral("software\\tavora")),
              QStringList{QStringLiteral("Avseq01.dat2048")});
}

TEST_F(RegistryTest, ListsInCaseInsensitiveNameOrder) {
    Registry registry(FileName());
    for (const char* name : {"b", "A", "c", "B2", "a1"}) {
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\") + name, true));
        // Opening the child made it the current key. Going back to the parent puts the value
        // beside the child keys instead of inside the new one.
        registry.OpenKey(QStringLiteral("Software\\Tavora"), false);
        registry.WriteInteger(QString::fromLatin1(name).toUpper(), 1);
    }
    // Plain byte order would give A, B2, a1, b, c, with capitals first.
    const QStringList keys{"A", "a1", "b", "B2", "c"};
    EXPECT_EQ(registry.GetKeyNames(QStringLiteral("Software\\Tavora")), keys);
    EXPECT_EQ(registry.GetValueNames(QStringLiteral("Software\\Tavora")),
              (QStringList{"A", "A1", "B", "B2", "C"}));
    registry.OpenKey(QStringLiteral("Software\\Tavora"), false);
    // Without a path the current key is listed, which must give the same names.
    EXPECT_EQ(registry.GetKeyNames(), keys);
}

TEST_F(RegistryTest, OpenKeyCreatesParentsOnlyWhenAsked) {
    Registry registry(FileName());
    // A failed open leaves no current key, and not even the first part of the path is created.
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Software\\Tavora\\FirstRun"), false));
    EXPECT_TRUE(registry.CurrentPath().isEmpty());
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Software")));

    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Tavora\\FirstRun\\"), true));
    // Backslashes at either end of the path are dropped, so the current path has one form however
    // it was asked for.
    EXPECT_EQ(registry.CurrentPath(), QStringLiteral("Software\\Tavora\\FirstRun"));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Software")));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Software\\Tavora")));
    EXPECT_EQ(registry.GetKeyNames(QStringLiteral("Software")), QStringList{"Tavora"});
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubtreeAndLeavesSiblings) {
    Registry registry(FileName());
    const QString film = QStringLiteral("Software\\Tavora\\AVSEQ01.DAT1");
    // This name starts with the whole of the other one. A delete that matched paths by bare prefix
    // would take DAT10 along with DAT1.
    const QString similar = QStringLiteral("Software\\Tavora\\AVSEQ01.DAT10");
    ASSERT_TRUE(registry.OpenKey(film + QStringLiteral("\\Favorites\\1"), true));
    registry.WriteString(QStringLiteral("Descript"), QStringLiteral("first"));
    // The key already exists as a parent of Favorites\1; opening it with creation allowed simply
    // makes it current.
    ASSERT_TRUE(registry.OpenKey(film, true));
    registry.WriteString(QStringLiteral("Title"), QStringLiteral("film"));
    ASSERT_TRUE(registry.OpenKey(similar, true));
    registry.WriteString(QStringLiteral("Title"), QStringLiteral("other"));

    EXPECT_TRUE(registry.DeleteKey(QStringLiteral("software\\tavora\\avseq01.dat1")));
    EXPECT_FALSE(registry.KeyExists(film));
    EXPECT_FALSE(registry.KeyExists(film + QStringLiteral("\\Favorites")));
    // The first delete left nothing under this name, so the second reports false.
    EXPECT_FALSE(registry.DeleteKey(film));

    // Values of the deleted keys are gone, not waiting for a key of the same name.
    ASSERT_TRUE(registry.OpenKey(film + QStringLiteral("\\Favorites\\1"), true));
    EXPECT_TRUE(registry.GetValueNames().isEmpty());
    ASSERT_TRUE(registry.OpenKey(similar, false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Title")), QStringLiteral("other"));
    // An empty path is refused rather than taken as everything.
    EXPECT_FALSE(registry.DeleteKey(QString()));
}

TEST_F(RegistryTest, DeleteValue) {
    Registry registry(FileName());
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora"), true));
    registry.WriteInteger(QStringLiteral("Panel"), 2);
    // The result tells whether there was a value to delete, so the repeat below gives false.
    EXPECT_TRUE(registry.DeleteValue(QStringLiteral("PANEL")));
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("Panel")));
    EXPECT_FALSE(registry.DeleteValue(QStringLiteral("Panel")));
}

TEST_F(RegistryTest, WritesReachOtherRegistriesOnTheSameFile) {
    // Neither folder exists yet; opening the store has to create them.
    const QString file = dir_.filePath(QStringLiteral("new/folder/registry.db"));
    {
        Registry writer(file);
        ASSERT_TRUE(writer.OpenKey(QStringLiteral("Software\\Tavora"), true));
        writer.WriteInteger(QStringLiteral("Panel"), 2);
    }
    EXPECT_TRUE(QFile::exists(file));
    Registry reader(file);
    // Opened without permission to create, so the key can only come from what the writer stored.
    ASSERT_TRUE(reader.OpenKey(QStringLiteral("Software\\Tavora"), false));
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("Panel")), 2u);
}

TEST_F(RegistryTest, TryWriteReportsARefusedWriteInsteadOfThrowing) {
    const QString file = FileName();
    {
        Registry registry(file);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora"), true));
        EXPECT_TRUE(registry.TryWriteInteger(QStringLiteral("Panel"), 1));
        EXPECT_TRUE(registry.TryWriteString(QStringLiteral("Title"), QStringLiteral("Demo")));
        EXPECT_TRUE(registry.TryWriteBinaryData(QStringLiteral("From"), QByteArray("\x01\x02")));
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("Panel")), 1u);
    }
    // A store that refuses every change of a value, as a full or locked-down file would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // Triggers are kept in the database file itself, so they also bind the Registry opened
    // afterwards. Both INSERT and UPDATE are covered, because overwriting a value may use either.
    // Reading is not affected, which lets the test check that the old values survive.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse_insert BEFORE INSERT ON vals BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END;"
                           "CREATE TRIGGER refuse_update BEFORE UPDATE ON vals BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Registry registry(file);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora"), false));
    // The same refusal shows in two ways: WriteInteger throws, while the TryWrite calls return
    // false.
    EXPECT_THROW(registry.WriteInteger(QStringLiteral("Panel"), 2), RegistryError);
    EXPECT_FALSE(registry.TryWriteInteger(QStringLiteral("Panel"), 2));
    EXPECT_FALSE(registry.TryWriteString(QStringLiteral("Title"), QStringLiteral("Other")));
    EXPECT_FALSE(registry.TryWriteBinaryData(QStringLiteral("From"), QByteArray("\x03")));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("Panel")), 1u);
    EXPECT_EQ(registry.ReadString(QStringLiteral("Title")), QStringLiteral("Demo"));
}

TEST_F(RegistryTest, DefaultFileFollowsTheEnvironment) {
    // The environment belongs to the whole process, so the old values are kept to be put back at
    // the end.
    const QByteArray savedRegistry = qgetenv("TAVORA_REGISTRY");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("TAVORA_REGISTRY", "/somewhere/reg.db");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    // TAVORA_REGISTRY names the file itself and wins while both are set. XDG_CONFIG_HOME names
    // only a folder, to which tavora/registry.db is added, and without either the home folder's
    // .config is used.
    EXPECT_EQ(Registry::DefaultFileName(), QStringLiteral("/somewhere/reg.db"));
    qunsetenv("TAVORA_REGISTRY");
    EXPECT_EQ(Registry::DefaultFileName(), QStringLiteral("/cfg/tavora/registry.db"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Registry::DefaultFileName(),
              QDir::homePath() + QStringLiteral("/.config/tavora/registry.db"));
    qputenv("TAVORA_REGISTRY", savedRegistry);
    if (!savedConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

TEST_F(RegistryTest, DamagedFileBehavesAsEmptyAndIsReportedOnce) {
    const QString file = FileName(QStringLiteral("damaged.db"));
    const QByteArray garbage = QByteArray("this is not a registry at all\n").repeated(200);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(garbage);
    }
    ::testing::internal::CaptureStderr();
    // The second round uses a new Registry on the same file. The file name must still appear only
    // once in the captured output, so the report is made once per process, not once per object.
    for (int i = 0; i < 2; ++i) {
        Registry registry(file);
        EXPECT_FALSE(registry.IsUsable());
        EXPECT_FALSE(registry.KeyExists(QStringLiteral("Software")));
        EXPECT_FALSE(registry.OpenKey(QStringLiteral("Software\\Tavora"), true));
        // Without a usable store a write is dropped silently, but a read still throws, just as for
        // a missing value.
        EXPECT_NO_THROW(registry.WriteInteger(QStringLiteral("Panel"), 1));
        EXPECT_THROW(registry.ReadInteger(QStringLiteral("Panel")), RegistryError);
        EXPECT_TRUE(registry.GetKeyNames(QStringLiteral("Software")).isEmpty());
    }
    const QString errors = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(errors.count(file), 1) << errors.toStdString();

    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), garbage) << "a damaged file must be left for the user to recover";
}

} // namespace
} // namespace tavora
