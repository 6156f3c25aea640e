#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tavora {

class Registry;

// A marked passage of a film; an end equal to the start marks a single point.
struct Favourite {
    double start = 0;
    double end = 0;
    QString description;

    bool operator==(const Favourite&) const = default;
};

// Built-in favourites come with the program and are never changed; the user's are kept in the
// registry.
enum class FavoriteSource { BuiltIn = 0, User = 1 };

struct FavouriteRow {
    Favourite favourite;
    FavoriteSource source = FavoriteSource::User;
};

// The favourites of one film. User favourites are the subkeys "1", "2", ... of
// "Software\Tavora\<FilmKey>\Favorites" with "From" and "To" (REG_BINARY, the 8 bytes of a
// little-endian double) and "Descript". Built-in favourites are the keys "Favorites1",
// "Favorites2", ... of the film's section of the ini file, each "description, start, end".
// Anything that cannot be read is left out and the rest is still listed.
class FavouritesStore {
public:
    // Longest built-in value read, and longest description kept, in bytes.
    static constexpr int MaxIniLine = 1024;
    static constexpr int MaxIniDescription = 254;

    FavouritesStore(Registry& registry, QString iniFileName, QString filmKey);

    QString FavouritesKey() const;

    // Built-in favourites in the order of their numbers, up to the first missing or empty key;
    // lines that do not read as a favourite are skipped.
    std::vector<Favourite> BuiltIn() const;
    // User favourites in the order the registry lists their subkeys.
    std::vector<Favourite> User() const;
    // Both, built-in first: the rows of the favourites dialog.
    std::vector<FavouriteRow> Rows() const;

    // Stores the favourite under the first free number from 1; returns that number.
    int AddUser(const Favourite& favourite);
    // Replaces the user favourites by the user rows of the list, each numbered by its position
    // in the list from 1 (built-in rows count too).
    void RewriteUser(const std::vector<FavouriteRow>& rows);
    // Appends the favourite to the built-in ones under the first empty number; that number, or
    // nothing when the ini file could not be written.
    std::optional<int> AddBuiltIn(const Favourite& favourite);

    // "description, start, end" as the ini file holds it, and back.
    static std::optional<Favourite> ParseIniLine(const QByteArray& line);
    static QByteArray FormatIniLine(const Favourite& favourite);
    // Times as text with up to 15 significant digits (the list's hidden columns, the ini file).
    static QString FormatTime(double seconds);

    static QByteArray DoubleBytes(double value);
    static std::optional<double> BytesDouble(const QByteArray& bytes);

private:
    QByteArray IniKey(int number) const;
    QString UserKey(int number) const;

    Registry& registry_;
    QString iniFileName_;
    QString filmKey_;
};

} // namespace tavora
