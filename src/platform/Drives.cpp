/*
 * Maps drive letters and Windows-style paths to native ones, and lists folders on disk and inside
 * disc images through the same calls. List gets the drives from TAVORA_DRIVES or the mounted
 * discs; NativePath looks the letter up and lets ResolveRelative find each part's real spelling
 * with MatchingEntry. ImagePath::Of decides whether a path leads into an image, in which case
 * DiscImage answers instead of the file system and its DiscImageError passes through to the
 * caller. Nothing is cached: drives are worked out and images opened anew on each call.
 */
#include "platform/Drives.h"

#include "platform/DiscImage.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace tavora {
namespace {

// Mount points in /proc/self/mounts write blanks and backslashes as octal escapes ("\040").
QString DecodeMountField(const QByteArray& field) {
    QByteArray decoded;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // In "/mnt/My\040Disc" the digits 040 are octal for 32, a blank, and the loop jumps past
        // them. A backslash without an octal number after it is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                decoded += char(code);
                i += 3;
                continue;
            }
        }
        decoded += field[i];
    }
    return QFile::decodeName(decoded);
}

std::optional<DriveType> TypeNamed(const QString& name) {
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1String("cdrom"))
        return DriveType::CdRom;
    if (lower == QLatin1String("fixed"))
        return DriveType::Fixed;
    if (lower == QLatin1String("removable"))
        return DriveType::Removable;
    return std::nullopt;
}

QString WithoutTrailingSlash(QString path) {
    // A lone "/" stays, since it is the root itself; Join allows for it and adds no second slash.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The entries of a folder inside a disc image; nothing for a folder outside images.
std::optional<QList<DirectoryEntry>> ImageEntries(const QString& folder) {
    const std::optional<ImagePath> inImage = ImagePath::Of(folder);
    if (!inImage)
        return std::nullopt;
    // A folder missing from the image gives an empty list, not an empty optional: callers take the
    // latter to mean "outside images" and would go on to search the disk.
    return DiscImage::Open(inImage->image)
        ->Entries(inImage->inner)
        .value_or(QList<DirectoryEntry>());
}

// The entry of the folder spelled like name apart from letter case; the exact spelling wins.
std::optional<QString> MatchingEntry(const QString& folder, const QString& name) {
    if (const auto inImage = ImageEntries(folder)) {
        for (const DirectoryEntry& entry : *inImage)
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return entry.name;
        return std::nullopt;
    }
    // Asking for the exact name first also avoids scanning the folder; the scan below returns
    // whichever match the file system lists first.
    if (QFileInfo::exists(Join(folder, name)))
        return name;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        if (entries.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return entries.fileName();
    }
    return std::nullopt;
}

// Wildcard match without case: "*" any run of characters, "?" any one character.
bool WildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (n < name.size()) {
        // The star is tested before the literal comparison, or a "*" in the name would use it up
        // as an ordinary character. It first stands for no characters at all.
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            // On a mismatch the latest star takes one more character and matching restarts behind
            // it. With "*.dat" and "a.b.dat" the first dot matches, "d" fails against "b", and the
            // star grows until it covers "a.b".
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest, so "film*" accepts "film".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Windows lets "name.*" match "name" as well, so "*.*" matches every entry.
bool PatternMatches(const QString& pattern, const QString& name) {
    if (WildcardMatch(pattern, name))
        return true;
    // "*.*" fails on "README" above; without its last two characters it is "*", which matches. A
    // name containing a dot gets no second try.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains('.') &&
           WildcardMatch(QStringView(pattern).chopped(2), name);
}

} // namespace

QList<Drive> Drives::List() {
    // The variable replaces detection completely, including the "c" drive; set but empty, it gives
    // no drives.
    if (qEnvironmentVariableIsSet("TAVORA_DRIVES"))
        return Parse(qEnvironmentVariable("TAVORA_DRIVES"));

    QList<Drive> drives{Drive{'c', QStringLiteral("/"), DriveType::Fixed}};
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return drives;
    char letter = 'd';
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        // Splitting comes before decoding, so an escaped blank in a mount point cannot break the
        // field in two. The empty piece after the last newline fails the field count below.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || letter > 'z')
            continue;
        const QByteArray type = fields[2];
        if (type != "iso9660" && type != "udf")
            continue;
        const QString root = WithoutTrailingSlash(DecodeMountField(fields[1]));
        // A folder that is mounted over twice appears on two lines but gets only one letter.
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const Drive& drive) { return drive.root == root; });
        if (!known)
            drives.append(Drive{letter++, root, DriveType::CdRom});
    }
    return drives;
}

QList<Drive> Drives::Parse(const QString& driveList) {
    QList<Drive> drives;
    for (const QString& item : driveList.split(';', Qt::SkipEmptyParts)) {
        // An item reads letter=root:type. Taking the last colon lets the root contain some:
        // "d=/media/my:disc:cdrom" gives the root "/media/my:disc". Malformed items are passed
        // over without a message.
        const qsizetype equals = item.indexOf('=');
        const qsizetype colon = item.lastIndexOf(':');
        if (equals < 0 || colon < equals)
            continue;
        const QString letterText = item.left(equals).trimmed().toLower();
        const QString root = item.mid(equals + 1, colon - equals - 1).trimmed();
        const std::optional<DriveType> type = TypeNamed(item.mid(colon + 1));
        if (letterText.size() != 1 || letterText[0] < 'a' || letterText[0] > 'z' || !type ||
            !root.startsWith('/'))
            continue;
        const char letter = letterText[0].toLatin1();
        // The first item for a letter wins, so letters stay unique in the list.
        if (Find(drives, letter))
            continue;
        drives.append(Drive{letter, WithoutTrailingSlash(root), *type});
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return drives;
}

QList<Drive> Drives::CdRomDrives() {
    QList<Drive> cdroms;
    for (const Drive& drive : List())
        if (drive.type == DriveType::CdRom)
            cdroms.append(drive);
    return cdroms;
}

// The result points into the list passed in and is valid only while that list lives unchanged.
// Stored letters are lower case, so only the argument is converted.
const Drive* Drives::Find(const QList<Drive>& drives, char letter) {
    const char lower = char(QChar::toLower(uchar(letter)));
    for (const Drive& drive : drives)
        if (drive.letter == lower)
            return &drive;
    return nullptr;
}

QString Drives::NativePath(const QString& windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return {};
    // Kept in a variable because the drive found below points into it.
    const QList<Drive> drives = List();
    const Drive* drive = Find(drives, windowsPath[0].toLatin1());
    if (!drive)
        return {};
    // With "d" at "/media/cd", "D:\mpegav\a.dat" becomes "/media/cd/MPEGAV/A.DAT" if the disc
    // spells it so. "D:a.dat" also starts at the drive's root.
    return ResolveRelative(drive->root, windowsPath.mid(2));
}

QString Drives::ResolveRelative(const QString& folder, const QString& relativePath) {
    QString path = WithoutTrailingSlash(folder);
    bool stillOnDisk = true;
    for (const QString& part : PathParts(relativePath)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // At "/" the parent is "/" again, so surplus ".." parts have no effect there.
            path = WithoutTrailingSlash(QFileInfo(path).path());
            continue;
        }
        std::optional<QString> found;
        if (stillOnDisk)
            found = MatchingEntry(path, part);
        // After the first part that is not found, the others are appended as given without
        // searching. A path to a file yet to be created thus still gets the real spelling of its
        // existing folders.
        stillOnDisk = found.has_value();
        path = Join(path, found.value_or(part));
    }
    return path;
}

QStringList Drives::PathParts(const QString& path) {
    // Split by hand: a regular expression here would load and compile PCRE at every start.
    QStringList parts;
    qsizetype begin = 0;
    // Runs one step past the last character so that the final part is added as well; empty parts
    // are dropped, so "\a\\b/" gives "a" and "b".
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/' && path[i] != u'\\')
            continue;
        if (i > begin)
            parts.append(path.mid(begin, i - begin));
        begin = i + 1;
    }
    return parts;
}

QList<DirectoryEntry> Drives::FindEntries(const QString& folder, const QString& pattern) {
    QList<DirectoryEntry> found;
    if (const auto inImage = ImageEntries(folder)) {
        for (const DirectoryEntry& entry : *inImage)
            if (PatternMatches(pattern, entry.name))
                found.append(entry);
        return found;
    }
    // No sorting flags: the iterator hands entries over in the order the file system gives them.
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (!PatternMatches(pattern, name))
            continue;
        const QFileInfo info = entries.fileInfo();
        found.append(DirectoryEntry{name, info.isDir() ? 0 : info.size(), info.isDir()});
    }
    return found;
}

bool Drives::IsFile(const QString& path) {
    const std::optional<ImagePath> inImage = ImagePath::Of(path);
    // The image's own path has the inner path "/" and is checked on disk below, so "/srv/film.cue"
    // counts as a file. Find passes over folders, so "/srv/film.cue/MPEGAV" does not when MPEGAV
    // is a folder.
    if (inImage && inImage->inner != QLatin1String("/"))
        return DiscImage::Open(inImage->image)->Find(inImage->inner).has_value();
    return QFileInfo(path).isFile();
}

} // namespace tavora
