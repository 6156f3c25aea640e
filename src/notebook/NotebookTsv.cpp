/*
 * Turns kept words into lines of tab-separated text and such text back into words. Writing repeats
 * a word's own data on a line for each sentence; reading joins those lines again by the lower-case
 * headword. Both directions share the Column order and the status names, so changing either
 * changes the format of lists already saved. Export and import connect this to a file and a
 * WordNotebook, and an import reaches the notebook as one Merge call.
 */
#include "notebook/NotebookTsv.h"

#include "dictionary/WordListFile.h"
#include "notebook/WordNotebook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <array>

namespace tavora {

namespace {

// The values are positions in a line, so a new column belongs just before kColumns; one put in
// earlier would shift what saved lists mean.
enum Column {
    kWord,
    kPhonetic,
    kMeaning,
    kEnglish,
    kStatus,
    kChinese,
    kFilm,
    kStart,
    kEnd,
    kFirst,
    kLast,
    kCount,
    kForms,
    kColumns
};
constexpr int kWordHistoryColumns = kStatus;

constexpr std::array<std::pair<WordStatus, const char*>, 3> kStatusNames = {
    {{WordStatus::New, "new"}, {WordStatus::Learning, "learning"}, {WordStatus::Known, "known"}}};

QString StatusName(WordStatus status) {
    for (const auto& [named, name] : kStatusNames) {
        if (named == status)
            return QString::fromLatin1(name);
    }
    return {};
}

// An unset time becomes an empty column, which LineReader::Time turns back into an unset time.
QString TimeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QByteArray Line(const NotebookWord& word, const MetSentence& sentence) {
    QStringList columns(kColumns);
    columns[kWord] = word.Headword;
    columns[kPhonetic] = word.Phonetic;
    columns[kMeaning] = word.Meaning;
    columns[kEnglish] = sentence.English;
    columns[kStatus] = StatusName(word.Status);
    columns[kChinese] = sentence.Chinese;
    columns[kFilm] = sentence.FilmKey;
    columns[kStart] = QString::number(sentence.StartMs);
    columns[kEnd] = QString::number(sentence.EndMs);
    columns[kFirst] = TimeText(word.FirstLookedUp);
    columns[kLast] = TimeText(word.LastLookedUp);
    columns[kCount] = QString::number(word.LookupCount);
    columns[kForms] = word.Forms.join(' ');
    // Each value passes through ListColumn before the join, since a tab inside one would shift the
    // later columns when the line is read back.
    for (QString& column : columns)
        column = ListColumn(column);
    return columns.join('\t').toUtf8() + '\n';
}

// Reads one line; nothing when a column does not hold what it should.
class LineReader {
public:
    explicit LineReader(const QStringList& columns) : columns_(columns) {}

    // Columns missing at the end read as empty, so a four-column line gives status New, zero
    // numbers and unset times.
    std::optional<NotebookWord> Word() {
        if (columns_.size() < kWordHistoryColumns || columns_.size() > kColumns)
            return std::nullopt;
        NotebookWord word;
        word.Headword = At(kWord);
        word.Phonetic = At(kPhonetic);
        word.Meaning = At(kMeaning);
        const std::optional<WordStatus> status = StatusNamed(At(kStatus));
        MetSentence sentence{At(kFilm), Number(kStart), Number(kEnd), At(kEnglish), At(kChinese)};
        word.FirstLookedUp = Time(kFirst);
        word.LastLookedUp = Time(kLast);
        word.LookupCount = static_cast<int>(Number(kCount));
        word.Forms = At(kForms).split(' ', Qt::SkipEmptyParts);
        // This check has to follow all the Number and Time calls, because they report a bad column
        // only through good_.
        if (!status || !good_ || word.Headword.isEmpty())
            return std::nullopt;
        word.Status = *status;
        // Line writes a word without sentences with an empty English column, which must not come
        // back as a sentence.
        if (!sentence.English.isEmpty())
            word.Sentences << sentence;
        return word;
    }

private:
    // As the list writes its columns, so that a line read and written again reads the same.
    QString At(int column) const { return ListColumn(columns_.value(column)); }
    // An empty column counts as 0; text that is no number, or a negative one such as -5, makes the
    // whole line bad.
    qint64 Number(int column) {
        if (At(column).isEmpty())
            return 0;
        bool ok = false;
        const qint64 number = At(column).toLongLong(&ok);
        good_ = good_ && ok && number >= 0;
        return number;
    }
    QDateTime Time(int column) {
        if (At(column).isEmpty())
            return {};
        const QDateTime time = QDateTime::fromString(At(column), Qt::ISODateWithMs);
        good_ = good_ && time.isValid();
        return time;
    }

    const QStringList& columns_;
    bool good_ = true;
};

// A later line of a word read already brings its sentence, forms and times.
void Join(NotebookWord& word, const NotebookWord& more) {
    // Repeats are not dropped here; StoreWord's insert ignores a sentence the word already has.
    word.Sentences += more.Sentences;
    for (const QString& form : more.Forms) {
        if (!word.Forms.contains(form))
            word.Forms << form;
    }
    if (more.FirstLookedUp.isValid() &&
        (!word.FirstLookedUp.isValid() || more.FirstLookedUp < word.FirstLookedUp))
        word.FirstLookedUp = more.FirstLookedUp;
    if (more.LastLookedUp > word.LastLookedUp)
        word.LastLookedUp = more.LastLookedUp;
    // Each line of a word repeats its full count, so two lines saying 3 mean 3 look-ups, not 6.
    word.LookupCount = std::max(word.LookupCount, more.LookupCount);
}

} // namespace

std::optional<WordStatus> StatusNamed(const QString& name) {
    if (name.isEmpty())
        return WordStatus::New;
    for (const auto& [status, spelled] : kStatusNames) {
        if (name == QLatin1String(spelled))
            return status;
    }
    return std::nullopt;
}

QByteArray NotebookTsv(const QList<NotebookWord>& words) {
    QByteArray bytes;
    for (const NotebookWord& word : words) {
        if (word.Sentences.isEmpty())
            bytes += Line(word, {});
        for (const MetSentence& sentence : word.Sentences)
            bytes += Line(word, sentence);
    }
    return bytes;
}

NotebookTsvContent ReadNotebookTsv(const QByteArray& bytes) {
    NotebookTsvContent content;
    QHash<QString, qsizetype> indexOf;
    for (const QString& line : QString::fromUtf8(bytes).split('\n')) {
        // A list saved with CR LF line ends would otherwise carry the CR into its last column.
        const QString text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.trimmed().isEmpty())
            continue;
        const QStringList columns = text.split('\t');
        const std::optional<NotebookWord> word = LineReader(columns).Word();
        if (!word) {
            ++content.BadLines;
            continue;
        }
        const QString key = word->Headword.toLower();
        // The first line of a word decides its status, meaning and phonetic; Join leaves those
        // alone.
        if (const qsizetype index = indexOf.value(key, -1); index >= 0) {
            Join(content.Words[index], *word);
        } else {
            indexOf.insert(key, content.Words.size());
            content.Words << *word;
        }
    }
    return content;
}

std::optional<QString> ExportNotebookFile(const WordNotebook& notebook, const QString& path) {
    return WriteWordListFile(path, NotebookTsv(notebook.Words()));
}

QString ImportNotebookFile(WordNotebook& notebook, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("無法讀取檔案 %1\n%2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    const NotebookTsvContent content = ReadNotebookTsv(file.readAll());
    // Bad lines do not hold up the rest, but a failed merge is rolled back and its message
    // replaces the summary.
    if (const std::optional<QString> failure = notebook.Merge(content.Words))
        return *failure;
    // Counts distinct words, not lines, including those the notebook already had.
    QString message = QStringLiteral("已匯入 %1 個單字。").arg(content.Words.size());
    if (content.BadLines > 0)
        message += QStringLiteral("\n略過 %1 行無法讀取的資料。").arg(content.BadLines);
    return message;
}

} // namespace tavora
