/*
 * Turns film files into keys made of name and size, and finds the file of a given key again on the
 * disc drives. LocateFilm searches the letters in Startup.CdromDrives, which FindCdromDrives
 * refills, so that list must be filled first. The start-up functions work from the single letter
 * in Startup.DiscDrive instead. Keys that come in from outside pass IsFilmKey before
 * StartupFilmPath or RegisteredTitle builds a path or registry key from them.
 */
#include "core/Discovery.h"

#include "core/CoreLog.h"
#include "core/Startup.h"
#include "platform/DiscImage.h"
#include "platform/Drives.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <stdexcept>

namespace tavora {

namespace {

constexpr char FilmFolder[] = "Mpegav";
constexpr char FilmPattern[] = "*.dat";

// Native folder of the drive's root, ending in "/"; nothing when the drive is unknown.
std::optional<QString> DriveRoot(char letter) {
    const QList<Drive> drives = Drives::List();
    const Drive* drive = Drives::Find(drives, letter);
    if (!drive)
        return std::nullopt;
    return drive->root + "/";
}

// The drive's film folder as the disc spells it; empty when the drive is unknown.
QString FilmFolderOf(char letter) {
    return Drives::NativePath(QString("%1:\\%2").arg(QChar(letter)).arg(FilmFolder));
}

// The folder searched on the drive, ending in "/"; nothing when the drive is unknown.
std::optional<QString> SearchFolder(char letter, bool inFilmFolder) {
    if (!inFilmFolder)
        return DriveRoot(letter);
    const QString folder = FilmFolderOf(letter);
    if (folder.isEmpty())
        return std::nullopt;
    return folder + "/";
}

// The first match in the order of the drive letters wins; a drive whose folder cannot be
// determined is skipped, not treated as a failure.
std::optional<QString> MatchOnDrives(const QString& key, bool inFilmFolder) {
    for (const QChar letter : Startup.CdromDrives) {
        const auto folder = SearchFolder(letter.toLatin1(), inFilmFolder);
        if (!folder)
            continue;
        if (const auto name = MatchFilmKey(key, *folder, FilmPattern))
            return *folder + *name;
    }
    return std::nullopt;
}

// A key names one file: anything with a folder in it names no film (and no film's registry key).
bool IsFilmKey(const QString& key) {
    // Without this test a key such as "a\b" would reach a deeper registry key or another folder
    // once it is joined to a prefix.
    return !key.isEmpty() && !key.contains('/') && !key.contains('\\');
}

} // namespace

QString FilmRegistryKey(const QString& filmKey) {
    return QString(SettingsKey) + "\\" + filmKey;
}

QString FilmKeyOf(const QString& path) {
    // A path into a disc image is handled first, as its size comes from the image's own listing
    // and not from a file on the disk.
    if (const auto inImage = ImagePath::Of(path)) {
        const auto file = DiscImage::Open(inImage->image)->Find(inImage->inner);
        if (!file)
            throw std::runtime_error(
                QString("%1: no such file in the image").arg(path).toStdString());
        return QFileInfo(path).fileName() + QString::number(file->listedSize);
    }
    QFile file(path);
    // The file is really opened, not just measured, so one that cannot be read throws and gets no
    // key.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString("%1: %2").arg(path, file.errorString()).toStdString());
    return QFileInfo(path).fileName() + QString::number(file.size());
}

QString OpenedFilmKey(const QString& path) {
    // Only std::runtime_error, which FilmKeyOf throws for files it cannot find or open, becomes an
    // empty key; other exceptions pass through.
    try {
        return FilmKeyOf(path);
    } catch (const std::runtime_error& error) {
        qCInfo(lcCore) << "no film key for" << path << ":" << error.what();
        return {};
    }
}

bool FindCdromDrives() {
    // Cleared first so that a repeated call replaces the letters and does not append them again.
    Startup.CdromDrives.clear();
    for (const Drive& drive : Drives::CdRomDrives())
        Startup.CdromDrives += QChar(drive.letter);
    return !Startup.CdromDrives.isEmpty();
}

char ChooseDiscDrive() {
    const QList<Drive> cdroms = Drives::CdRomDrives();
    return cdroms.isEmpty() ? 'c' : cdroms.first().letter;
}

std::optional<QString> MatchFilmKey(const QString& key, const QString& folder,
                                    const QString& pattern) {
    const QString wanted = key.toLower();
    for (const DirectoryEntry& entry : Drives::FindEntries(folder, pattern)) {
        // Name and size are compared as one joined text: "AVSEQ01.DAT" with 2048 bytes matches the
        // key "avseq01.dat2048". The entry's own spelling is returned, not the key's.
        if ((entry.name + QString::number(entry.size)).toLower() == wanted)
            return entry.name;
    }
    return std::nullopt;
}

std::optional<QString> LocateFilm(const QString& key) {
    // The film folders of all drives are tried before any root, so a match in the second drive's
    // folder beats one in the first drive's root.
    if (auto path = MatchOnDrives(key, true))
        return path;
    return MatchOnDrives(key, false);
}

bool AskForDisc(const QString& title, QWidget* parent) {
    // Closing the box with Esc counts as Cancel and gives false.
    return QMessageBox::question(parent, ApplicationTitle, "請放入 " + title + " 光碟片",
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

QString StartupFolder() {
    if (const auto root = DriveRoot(Startup.DiscDrive)) {
        // The folder name serves as the search pattern in the root, so a missing folder just
        // yields an empty list and the root is tried next.
        if (!Drives::FindEntries(*root, FilmFolder).isEmpty())
            return FilmFolderOf(Startup.DiscDrive);
        if (!Drives::FindEntries(*root, "*").isEmpty())
            return *root;
    }
    return ProgramDir();
}

QString StartupFilmPath(const QString& filmKey) {
    if (!IsFilmKey(filmKey))
        return {};
    // For "AVSEQ01.DAT2048" the dot is at index 7, so 11 characters remain: "AVSEQ01.DAT". Without
    // a dot indexOf gives -1, which leaves the first three characters.
    const QString name = filmKey.left(filmKey.indexOf('.') + 4);
    return Drives::NativePath(
        QString("%1:\\%2\\%3").arg(QChar(Startup.DiscDrive)).arg(FilmFolder, name));
}

QString RegisteredTitle(const QString& filmKey) {
    Registry registry;
    // The key is tested before it is used to open anything in the registry.
    if (!IsFilmKey(filmKey) || !registry.OpenKey(FilmRegistryKey(filmKey), false))
        return {};
    return registry.TryReadString("Title").value_or(QString());
}

} // namespace tavora
