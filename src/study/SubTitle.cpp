/*
 * Reads a film's sentences from a timeline file and two text files. Open() opens the three, Load()
 * decodes the timeline into a sorted list, and texts are read from disk when a sentence is
 * fetched. Until Load() has run, the lookups find nothing. FindSentence() searches by time and
 * relies on the sort, while NextSentence() and PrevSentence() step from the shared current index;
 * all three fetch through GetSentence(), which sets that index.
 */
#include "study/SubTitle.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tavora {
namespace {

// Records are read in blocks so that a large timeline needs no second copy of the whole file.
constexpr qint64 kRecordsPerRead = 4096;

// The start is in bytes 0 to 7, the English offset in 8 to 11 and the Chinese offset in 12 to 15.
// The pointer needs no alignment.
SubtitleEntry DecodeRecord(const char* record) {
    SubtitleEntry entry;
    entry.Start = qFromLittleEndian<double>(record);
    entry.EngOffset = qFromLittleEndian<int32_t>(record + 8);
    entry.ChiOffset = qFromLittleEndian<int32_t>(record + 12);
    return entry;
}

// Orders by start time; NaN starts (a damaged record) go first so that the order stays a strict
// weak ordering and such a record can never be found by position.
bool StartsEarlier(const SubtitleEntry& a, const SubtitleEntry& b) {
    // Two NaN starts count as equal: neither goes before the other.
    if (std::isnan(a.Start))
        return !std::isnan(b.Start);
    return !std::isnan(b.Start) && a.Start < b.Start;
}

// The file's own name if it exists, else one in the same folder differing only in case.
QString ExistingSpelling(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir folder = info.dir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    // With no match the path is returned as given, and the open that follows reports the failure.
    return path;
}

} // namespace

TSubTitle::~TSubTitle() {
    // Clear() is virtual, but from a destructor the call reaches this class's own version, not an
    // override.
    Close();
}

QString TSubTitle::WithExtension(const QString& path, const QString& extension) {
    // Only a dot after the last separator starts an extension: "film.avi" gives "film.TCD", but
    // "a.b/film" gives "a.b/film.TCD".
    const qsizetype nameStart =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? path.left(dot) : path;
    return stem + extension;
}

void TSubTitle::OpenFile(QFile& file, const QString& path) {
    file.setFileName(ExistingSpelling(path));
    if (!file.open(QIODevice::ReadOnly))
        throw SubtitleError(
            QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()).toStdString());
}

void TSubTitle::Open(const QString& path) {
    // Must come first: QFile does not allow a new file name while the file is open.
    Close();
    OpenFile(m_index, WithExtension(path, QStringLiteral(".TCD")));
    OpenFile(m_english, WithExtension(path, QStringLiteral(".STL")));
    OpenFile(m_chinese, WithExtension(path, QStringLiteral(".CHI")));
}

int TSubTitle::Load() {
    Clear();
    if (!m_index.isOpen())
        throw SubtitleError("No subtitle timeline is open");
    // Whole records only: a file of 40 bytes gives 2, and the last 8 bytes are ignored.
    const qint64 count = m_index.size() / kRecordSize;
    // Count() and the sentence indexes are int, so a larger timeline could not be addressed.
    if (count > std::numeric_limits<int>::max())
        throw SubtitleError("The subtitle timeline has too many records");
    // An earlier Load() leaves the file position at the end of the records.
    if (!m_index.seek(0))
        throw SubtitleError(m_index.errorString().toStdString());
    m_entries.reserve(static_cast<size_t>(count));
    for (qint64 done = 0; done < count;) {
        // The last block may be shorter: 5000 records are read as 4096 and then 904.
        const qint64 records = std::min(kRecordsPerRead, count - done);
        const QByteArray block = m_index.read(records * kRecordSize);
        if (block.size() != records * kRecordSize)
            throw SubtitleError(
                QStringLiteral("Cannot read %1").arg(m_index.fileName()).toStdString());
        for (qint64 i = 0; i < records; ++i)
            m_entries.push_back(DecodeRecord(block.constData() + i * kRecordSize));
        done += records;
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), StartsEarlier);
    return Count();
}

QByteArray TSubTitle::ReadText(QFile& file, int32_t offset) {
    if (offset == -1)
        return {};
    const auto fail = [&file, offset](const char* what) {
        return SubtitleError(QStringLiteral("%1 at offset %2 of %3")
                                 .arg(QLatin1String(what))
                                 .arg(offset)
                                 .arg(file.fileName())
                                 .toStdString());
    };
    if (!file.isOpen())
        throw fail("No file open for the text");
    // -1 was dealt with above, so a negative offset here is damage. An offset past the end that
    // seek() lets through fails at the length read below.
    if (offset < 0 || !file.seek(offset))
        throw fail("Text outside the file");
    char lengthBytes[4];
    if (file.read(lengthBytes, sizeof lengthBytes) != sizeof lengthBytes)
        throw fail("Text length beyond the end of the file");
    // The text is preceded by its length in bytes, a 4-byte little-endian number.
    const int32_t length = qFromLittleEndian<int32_t>(lengthBytes);
    if (length <= 0)
        return {};
    // Checked before reading so that a damaged length never allocates more than the file holds.
    if (length > file.size() - file.pos())
        throw fail("Text beyond the end of the file");
    QByteArray text = file.read(length);
    if (text.size() != length)
        throw fail("Cannot read the text");
    // A declared length of 10 with a zero byte at index 6 gives a text of 6 bytes.
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

bool TSubTitle::GetSentence(int index, double& start, QByteArray& english, QByteArray& chinese) {
    m_currentIndex = index;
    if (index < 0 || index >= Count())
        return false;
    const SubtitleEntry& entry = m_entries[static_cast<size_t>(index)];
    // Both texts go into locals first: if the second read throws, the caller does not get the
    // English of one sentence beside the Chinese of another.
    QByteArray englishText = ReadText(m_english, entry.EngOffset);
    QByteArray chineseText = ReadText(m_chinese, entry.ChiOffset);
    start = entry.Start;
    english = std::move(englishText);
    chinese = std::move(chineseText);
    return true;
}

bool TSubTitle::NextSentence(double& start, QByteArray& english, QByteArray& chinese) {
    english.clear();
    // Computed in 64 bits because GetSentence() stores whatever index it is given, and adding 1 to
    // the largest int would overflow.
    const int64_t next = int64_t{m_currentIndex} + 1;
    if (next < Count())
        return GetSentence(static_cast<int>(next), start, english, chinese);
    // After a failed step at the end of 10 sentences the index is 9, so PrevSentence() then
    // delivers sentence 8. With no sentences it becomes -1.
    m_currentIndex = Count() - 1;
    return false;
}

bool TSubTitle::PrevSentence(double& start, QByteArray& english, QByteArray& chinese) {
    english.clear();
    const int64_t previous = int64_t{m_currentIndex} - 1;
    if (previous >= 0)
        return GetSentence(static_cast<int>(previous), start, english, chinese);
    m_currentIndex = 0;
    return false;
}

int TSubTitle::FindSentence(double position, QByteArray& english, QByteArray& chinese) {
    english.clear();
    const int last = Count() - 1;
    int low = 0;
    int high = last;
    // Binary search for the sentence whose span holds the position. With starts 1, 4 and 9,
    // position 5 is found at once at index 1 (4 <= 5 < 9), while 0.5 moves high to 0 and then to
    // -1, which ends the loop. Of equal starts the last one is found, since the spans of the
    // others are empty.
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const double start = m_entries[static_cast<size_t>(mid)].Start;
        bool found = false;
        if (mid < last) {
            const double nextStart = m_entries[static_cast<size_t>(mid) + 1].Start;
            if (start <= position && position < nextStart)
                found = true;
            else if (start > position)
                high = mid - 1;
            else
                low = mid + 1;
        } else if (position >= start) {
            // The last sentence has no next start to end it, so it covers every later position.
            found = true;
        } else {
            high = mid - 1;
        }
        if (found) {
            double unused = 0;
            GetSentence(mid, unused, english, chinese);
            return mid;
        }
    }
    // Nothing was fetched, so CurrentIndex keeps its earlier value.
    return -1;
}

void TSubTitle::Clear() {
    m_entries.clear();
}

void TSubTitle::Close() {
    // Virtual, so an override in a derived class also runs when Open() or a caller closes the
    // files.
    Clear();
    m_index.close();
    m_english.close();
    m_chinese.close();
}

} // namespace tavora
