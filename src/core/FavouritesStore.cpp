/*
 * Keeps one film's favourites in two stores: numbered registry subkeys with binary times for the
 * user's, and numbered text lines in an ini section for the built-in ones. Reading is tolerant: an
 * entry that does not parse is dropped and the loop goes on to the next. Rows joins both lists,
 * and RewriteUser takes such a joined list back, clearing the old subkeys before it writes.
 * Registry values are read and written on the key last opened, so OpenKey must succeed before each
 * group of values, and CloseKey follows when the work is done.
 */
#include "core/FavouritesStore.h"

#include "core/CoreLog.h"
#include "core/Discovery.h"
#include "platform/Big5.h"
#include "platform/ProfileIni.h"
#include "platform/Registry.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tavora {
namespace {

constexpr char FromValue[] = "From";
constexpr char ToValue[] = "To";
constexpr char DescriptValue[] = "Descript";

// At most `limit` bytes, never half a Big5 character.
QByteArray CutBig5(const QByteArray& text, qsizetype limit) {
    // `next` is where the character starting at `end` would finish, so the cut falls only between
    // characters: with a limit of 254 and a two-byte character at offset 253, `next` is 255 and
    // 253 bytes are kept. A lone lead byte at the very end may carry `end` one past the size;
    // left() then returns the whole text.
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype next =
            end + (IsBig5LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > limit)
            break;
        end = next;
    }
    return text.left(end);
}

std::optional<double> ReadTime(const QByteArray& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsNumberName(const QString& name) {
    bool ok = false;
    // The digit test is stricter than toUInt, which tolerates surrounding spaces. "0", and a
    // number too large for an unsigned int, both fail the first test.
    return !name.isEmpty() && name.toUInt(&ok) > 0 && ok &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

FavouritesStore::FavouritesStore(Registry& registry, QString iniFileName, QString filmKey)
    : registry_(registry), iniFileName_(std::move(iniFileName)), filmKey_(std::move(filmKey)) {}

QString FavouritesStore::FavouritesKey() const {
    return FilmRegistryKey(filmKey_) + "\\Favorites";
}

QString FavouritesStore::UserKey(int number) const {
    return FavouritesKey() + "\\" + QString::number(number);
}

QByteArray FavouritesStore::IniKey(int number) const {
    return "Favorites" + QByteArray::number(number);
}

// The byte order is fixed here, so the stored form does not depend on the machine: 1.0 becomes 00
// 00 00 00 00 00 F0 3F.
QByteArray FavouritesStore::DoubleBytes(double value) {
    QByteArray bytes(sizeof(double), '\0');
    qToLittleEndian(std::bit_cast<uint64_t>(value), bytes.data());
    return bytes;
}

std::optional<double> FavouritesStore::BytesDouble(const QByteArray& bytes) {
    // The size must be checked first: the conversion below reads eight bytes whatever the array
    // holds.
    if (bytes.size() != sizeof(double))
        return std::nullopt;
    const double value = std::bit_cast<double>(qFromLittleEndian<uint64_t>(bytes.constData()));
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FavouritesStore::FormatTime(double seconds) {
    // Gives 12.5 as "12.5", without padding zeros. Fifteen digits can lose the last bits of a
    // double, so a time may change slightly through the ini file, while the registry's bytes keep
    // it exactly.
    return QString::number(seconds, 'g', 15);
}

std::optional<Favourite> FavouritesStore::ParseIniLine(const QByteArray& line) {
    // Description, start and end are the first three fields; what follows a further comma is
    // not the end's.
    if (line.size() > MaxIniLine || line.count(',') < 2)
        return std::nullopt;
    // Splitting on the raw byte cannot cut a character, as the second byte of a Big5 character is
    // never a comma. The count above guarantees that parts[1] and parts[2] exist.
    const QList<QByteArray> parts = line.split(',');
    const std::optional<double> start = ReadTime(parts[1]);
    const std::optional<double> end = ReadTime(parts[2]);
    if (!start || !end)
        return std::nullopt;
    // The cut comes before the conversion because the limit counts Big5 bytes, not Unicode
    // characters.
    const QByteArray description = CutBig5(parts[0].trimmed(), MaxIniDescription);
    return Favourite{*start, *end, Big5ToUnicode(description)};
}

QByteArray FavouritesStore::FormatIniLine(const Favourite& favourite) {
    // A full-width comma keeps the description readable without splitting the line.
    QString description = favourite.description.trimmed();
    description.replace(',', QStringLiteral("，"));
    // Only the description is shortened, so the times survive however long it is. An empty
    // description still gives a line that ParseIniLine accepts, such as ", 1, 2.5".
    return CutBig5(UnicodeToBig5(description), MaxIniDescription) + ", " +
           FormatTime(favourite.start).toLatin1() + ", " + FormatTime(favourite.end).toLatin1();
}

std::vector<Favourite> FavouritesStore::BuiltIn() const {
    std::vector<Favourite> favourites;
    if (iniFileName_.isEmpty())
        return favourites;
    const ProfileIni ini(iniFileName_);
    const QByteArray section = UnicodeToBig5(filmKey_);
    for (int number = 1;; ++number) {
        const QByteArray line = ini.ReadString(section, IniKey(number), {});
        if (line.isEmpty())
            break;
        // A malformed line does not end the loop, so places in the result can differ from the key
        // numbers: if only Favorites2 is bad, Favorites3 lands at index 1.
        if (const std::optional<Favourite> favourite = ParseIniLine(line))
            favourites.push_back(*favourite);
    }
    return favourites;
}

std::vector<Favourite> FavouritesStore::User() const {
    std::vector<Favourite> favourites;
    const QString key = FavouritesKey();
    if (!registry_.KeyExists(key))
        return favourites;
    for (const QString& name : registry_.GetKeyNames(key)) {
        if (!IsNumberName(name) || !registry_.OpenKey(key + "\\" + name, false))
            continue;
        // The try block sits inside the loop so that a failing entry costs only itself. Values of
        // another type are passed over before they are read, without a warning.
        try {
            if (registry_.GetDataType(FromValue) != RegistryType::Binary ||
                registry_.GetDataType(ToValue) != RegistryType::Binary)
                continue;
            const std::optional<double> start = BytesDouble(registry_.ReadBinaryData(FromValue));
            const std::optional<double> end = BytesDouble(registry_.ReadBinaryData(ToValue));
            const std::optional<QString> description = registry_.TryReadString(DescriptValue);
            if (start && end && description)
                favourites.push_back({*start, *end, *description});
        } catch (const RegistryError& error) {
            // A missing or unreadable value leaves this favourite out.
            qCWarning(lcCore) << "favourite" << name << "left out:" << error.what();
        }
    }
    registry_.CloseKey();
    return favourites;
}

std::vector<FavouriteRow> FavouritesStore::Rows() const {
    std::vector<FavouriteRow> rows;
    for (const Favourite& favourite : BuiltIn())
        rows.push_back({favourite, FavoriteSource::BuiltIn});
    for (const Favourite& favourite : User())
        rows.push_back({favourite, FavoriteSource::User});
    return rows;
}

int FavouritesStore::AddUser(const Favourite& favourite) {
    int number = 1;
    // Gaps are filled: with subkeys 1 and 3 present, the new favourite becomes 2.
    while (registry_.KeyExists(UserKey(number)))
        ++number;
    if (!registry_.OpenKey(UserKey(number), true))
        throw RegistryError("cannot create " + UserKey(number).toStdString());
    registry_.WriteBinaryData(FromValue, DoubleBytes(favourite.start));
    registry_.WriteBinaryData(ToValue, DoubleBytes(favourite.end));
    registry_.WriteString(DescriptValue, favourite.description);
    registry_.CloseKey();
    return number;
}

// The caller must pass the complete list, since a user favourite absent from `rows` is gone
// afterwards. The old subkeys go first because the new numbers may overlap them or leave some of
// them behind.
void FavouritesStore::RewriteUser(const std::vector<FavouriteRow>& rows) {
    const QString key = FavouritesKey();
    if (registry_.KeyExists(key)) {
        for (const QString& name : registry_.GetKeyNames(key))
            registry_.DeleteKey(key + "\\" + name);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].source != FavoriteSource::User)
            continue;
        // The index runs over all rows, so after two built-in rows the first user row is stored as
        // "3".
        const QString subkey = UserKey(int(i) + 1);
        if (!registry_.OpenKey(subkey, true))
            throw RegistryError("cannot create " + subkey.toStdString());
        registry_.WriteBinaryData(FromValue, DoubleBytes(rows[i].favourite.start));
        registry_.WriteBinaryData(ToValue, DoubleBytes(rows[i].favourite.end));
        registry_.WriteString(DescriptValue, rows[i].favourite.description);
    }
    registry_.CloseKey();
}

std::optional<int> FavouritesStore::AddBuiltIn(const Favourite& favourite) {
    ProfileIni ini(iniFileName_);
    const QByteArray section = UnicodeToBig5(filmKey_);
    int number = 1;
    // This is the same emptiness test that ends the loop in BuiltIn, so the new line directly
    // follows those that BuiltIn reaches.
    while (!ini.ReadString(section, IniKey(number), {}).isEmpty())
        ++number;
    if (!ini.WriteString(section, IniKey(number), FormatIniLine(favourite)))
        return std::nullopt;
    return number;
}

} // namespace tavora
