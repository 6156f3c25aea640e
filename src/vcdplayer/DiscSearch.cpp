/*
 * Looks for a Video CD's .dat films by walking a string of drive letters in order and listing one
 * folder on each. A pattern is split at its last backslash: the front becomes a native folder, the
 * rest the name filter. Nothing is kept between calls, so each question lists the folder afresh.
 */
#include "vcdplayer/DiscSearch.h"

#include "platform/Drives.h"

#include <QList>

namespace lindel {

using tavora::DirectoryEntry;
using tavora::Drives;

namespace {

// The native folder of the pattern's drive path, empty when the drive is unknown.
QString FolderOf(const QString& pattern) {
    // The backslash stays with the folder: "d:\Mpegav\*.dat" gives "d:\Mpegav\".
    return Drives::NativePath(pattern.left(pattern.lastIndexOf('\\') + 1));
}

QList<DirectoryEntry> Entries(const QString& pattern) {
    const QString folder = FolderOf(pattern);
    // An unknown drive counts as an empty folder, so the searches simply move on to the next
    // letter.
    if (folder.isEmpty())
        return {};
    return Drives::FindEntries(folder, pattern.mid(pattern.lastIndexOf('\\') + 1));
}

QString DrivePath(QChar letter, const QString& rest) {
    return QString(letter) + ":\\" + rest;
}

// The native path of a name found by the pattern.
QString FoundPath(const QString& pattern, const QString& name) {
    QString folder = FolderOf(pattern);
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + name;
}

// The film of the first drive whose folder ("Mpegav\" or the root) holds .dat files.
std::optional<DiscFilm> FindIn(const QString& drives, const QString& folder, ManyFiles mode) {
    // The first drive with a match ends the search, even when its result is NotFound; nullopt
    // means that no drive had a match.
    for (const QChar letter : drives) {
        const QString pattern = DrivePath(letter, folder + "*.dat");
        const Matches matches = CountMatches(pattern);
        if (matches.count == Matches::Count::None)
            continue;
        // A single file needs no question and is chosen further down.
        if (mode == ManyFiles::Ask && matches.count == Matches::Count::Several)
            return DiscFilm{DiscFilm::Result::Ask, FolderOf(pattern)};
        if (mode != ManyFiles::Biggest)
            return DiscFilm{DiscFilm::Result::Chosen, FoundPath(pattern, matches.firstName)};
        if (const auto biggest = FindBiggestMatch(pattern))
            return DiscFilm{DiscFilm::Result::Chosen, FoundPath(pattern, *biggest)};
        // Empty files only: there is nothing to play.
        return DiscFilm{};
    }
    return std::nullopt;
}

} // namespace

Matches CountMatches(const QString& pattern) {
    const QList<DirectoryEntry> entries = Entries(pattern);
    if (entries.isEmpty())
        return {};
    return {entries.size() == 1 ? Matches::Count::One : Matches::Count::Several,
            entries.first().name};
}

std::optional<QString> MatchExists(const QString& pattern) {
    const QList<DirectoryEntry> entries = Entries(pattern);
    if (entries.isEmpty())
        return std::nullopt;
    return entries.first().name;
}

std::optional<QString> FindBiggestMatch(const QString& pattern) {
    std::optional<QString> chosen;
    int64_t chosenSize = 0;
    for (const DirectoryEntry& entry : Entries(pattern)) {
        // Sizes 0, 700, 700 choose the second entry: 0 does not beat the starting 0, nor the later
        // 700 its equal.
        if (entry.size > chosenSize) {
            chosen = entry.name;
            chosenSize = entry.size;
        }
    }
    return chosen;
}

QString DiscFolder(const QString& drives) {
    for (const QChar letter : drives) {
        if (MatchExists(DrivePath(letter, "Mpegav\\*.dat")))
            return FolderOf(DrivePath(letter, "Mpegav\\*.dat"));
    }
    // Roots come second, so a film folder on e: wins over a mere root on d:.
    for (const QChar letter : drives) {
        if (MatchExists(DrivePath(letter, "*.*")))
            return FolderOf(DrivePath(letter, "*.*"));
    }
    return {};
}

DiscFilm FindDiscFilm(const QString& drives, int mode) {
    const ManyFiles many = mode == 1   ? ManyFiles::Biggest
                           : mode == 2 ? ManyFiles::Ask
                                       : ManyFiles::First;
    if (auto film = FindIn(drives, "Mpegav\\", many))
        return *film;
    // Reached only when no "Mpegav" folder matched; one with only empty files has already settled
    // the search.
    return FindIn(drives, "", many).value_or(DiscFilm{});
}

} // namespace lindel
