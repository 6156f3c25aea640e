#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tavora {

enum class DriveType { Removable, Fixed, CdRom };

struct Drive {
    char letter = 'c'; // lower case
    QString root;      // native folder the drive stands for, without trailing "/"
    DriveType type = DriveType::Fixed;
};

struct DirectoryEntry {
    QString name; // as the file system spells it
    int64_t size = 0;
    bool isDirectory = false;
};

// Logical drives and directory search. "c" is "/"; CD-ROM drives are the iso9660/udf mounts
// lettered from "d" in mount order. $TAVORA_DRIVES ("d=/srv/disc1:cdrom;e=/srv/x:fixed") replaces
// the whole list when set. A drive may stand for a disc image ("d=/srv/film.cue:cdrom"): paths
// under the image's path are its ISO 9660 directory (see ImagePath), and reading those folders
// throws DiscImageError for an image that cannot be read.
class Drives {
public:
    static QList<Drive> List();
    // Reads a $TAVORA_DRIVES-style text; entries it cannot read are skipped.
    static QList<Drive> Parse(const QString& driveList);
    static QList<Drive> CdRomDrives();
    static const Drive* Find(const QList<Drive>& drives, char letter);

    // Resolves "d:\Mpegav\avseq01.dat" (drive-relative) or a folder path plus a stored relative
    // path with "\" separators to a native path, matching each component without case. A component
    // that matches nothing is kept as written. Empty result when the drive is unknown.
    static QString NativePath(const QString& windowsPath);
    static QString ResolveRelative(const QString& folder, const QString& relativePath);
    // The names of a path whose parts are separated by '/' or '\\', empty ones left out.
    static QStringList PathParts(const QString& path);

    // Entries of a folder whose names match the wildcard pattern ("*.dat", "avseq??.*") without
    // case, files and folders alike (not "." and ".."), in the order the file system returns them.
    static QList<DirectoryEntry> FindEntries(const QString& folder, const QString& pattern);
    // Whether the native path names a file, on disk or inside a disc image.
    static bool IsFile(const QString& path);
};

} // namespace tavora
