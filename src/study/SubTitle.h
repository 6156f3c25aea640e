#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tavora {

// A subtitle file that cannot be opened or read, or a text that lies outside its file.
class SubtitleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One record of the ".TCD" timeline: 16 bytes, little-endian.
struct SubtitleEntry {
    double Start = 0;       // seconds from the start of the film
    int32_t EngOffset = -1; // offset of the English text in ".STL", -1 for none
    int32_t ChiOffset = -1; // offset of the Chinese text in ".CHI", -1 for none
};

// The subtitles of one film: three files sharing a base name (".TCD" timeline, ".STL" English
// texts, ".CHI" Chinese texts). Only the timeline is held in memory; each fetch reads the texts
// from disk (Windows-1252 and Big5 bytes, handed on unchanged).
class TSubTitle {
public:
    static constexpr int kRecordSize = 16;

    TSubTitle() = default;
    virtual ~TSubTitle();
    TSubTitle(const TSubTitle&) = delete;
    TSubTitle& operator=(const TSubTitle&) = delete;

    // The path with its extension (what follows the last dot of the file name, if any) replaced by
    // the given one, e.g. ".TCD".
    static QString WithExtension(const QString& path, const QString& extension);

    // Closes, then opens the ".TCD", ".STL" and ".CHI" files of the path for reading, in that
    // order. A name whose exact spelling is missing matches a file that differs only in case.
    // Throws SubtitleError when one cannot be opened; those opened before it stay open.
    void Open(const QString& path);

    // Clears, then reads the timeline from the start of the ".TCD" file and sorts it by start time
    // (equal starts keep their file order). Returns the number of sentences.
    int Load();

    // Sets CurrentIndex to the index, valid or not. For a valid index delivers the sentence and
    // returns true; otherwise returns false and leaves the outputs alone. Throws SubtitleError
    // when a text cannot be read (the outputs are then left alone too).
    bool GetSentence(int index, double& start, QByteArray& english, QByteArray& chinese);

    // Step by one sentence from CurrentIndex; at either end CurrentIndex stays on the last or first
    // index and the result is false. Both empty the English output first.
    bool NextSentence(double& start, QByteArray& english, QByteArray& chinese);
    bool PrevSentence(double& start, QByteArray& english, QByteArray& chinese);

    // The sentence playing at the position: the last one starting at or before it. Fetches it as
    // GetSentence does and returns its index, or -1 (before the first start, or no sentences).
    // Empties the English output first.
    virtual int FindSentence(double position, QByteArray& english, QByteArray& chinese);

    // Discards the timeline; CurrentIndex is kept.
    virtual void Clear();

    // Clears and closes the three files.
    void Close();

    int CurrentIndex() const { return m_currentIndex; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // In ascending order of Start after Load.
    const std::vector<SubtitleEntry>& Entries() const { return m_entries; }

private:
    static void OpenFile(QFile& file, const QString& path);
    // The text at the offset: empty for offset -1, otherwise the bytes before the first zero byte
    // within its declared length (all of them when there is none; empty for a length of 0 or less).
    // Throws SubtitleError when the text lies outside the file or cannot be read.
    static QByteArray ReadText(QFile& file, int32_t offset);

    QFile m_index;
    QFile m_english;
    QFile m_chinese;
    std::vector<SubtitleEntry> m_entries;
    int m_currentIndex = -1;
};

} // namespace tavora
