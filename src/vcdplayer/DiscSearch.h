#pragma once

#include <QString>
#include <optional>

namespace lindel {

// Finding a Video CD's films on the CD-ROM drives. Patterns are drive paths such as
// "d:\Mpegav\*.dat": folder and file names match without case, and every kind of entry counts,
// taken in the order the file system gives them. Paths handed back are native paths.

struct Matches {
    enum class Count { None, One, Several };
    Count count = Count::None;
    QString firstName; // empty when there is none
};
Matches CountMatches(const QString& pattern);
// The first match's name.
std::optional<QString> MatchExists(const QString& pattern);
// The largest matching file; of equally large ones the first, and never one of 0 bytes.
std::optional<QString> FindBiggestMatch(const QString& pattern);

// Where an open dialog starts: the first drive whose "Mpegav" folder holds .dat files, else the
// root of the first drive holding anything, else empty.
QString DiscFolder(const QString& drives);

// What to do when a drive's film folder holds several .dat files.
enum class ManyFiles { First = 0, Biggest = 1, Ask = 2 };

struct DiscFilm {
    enum class Result { NotFound, Chosen, Ask };
    Result result = Result::NotFound;
    QString path; // the film chosen, or the folder the user picks one in
};
// The film on the drives: the first drive with .dat files in its "Mpegav" folder, failing that
// the first with .dat files in its root; several files there are settled by the mode (an
// unknown mode takes the first). Empty files only, with the biggest asked for, find nothing.
DiscFilm FindDiscFilm(const QString& drives, int mode);

} // namespace lindel
