#include "filmimport/CompanionSubtitles.h"

#include <QDir>
#include <QFileInfo>

namespace tavora {
namespace {

// Language tags in order of preference; Traditional Chinese first, as the subtitles are Big5.
const QStringList& EnglishTags() {
    static const QStringList tags{"en", "eng", "english", "en-us", "en_us", "en-gb", "en_gb", ""};
    return tags;
}

const QStringList& ChineseTags() {
    static const QStringList tags{"zh-tw",   "zh_tw", "zh-hant", "zh_hant", "cht",     "tc",
                                  "big5",    "zh",    "chi",     "zho",     "zh-hk",   "zh_hk",
                                  "chinese", "chs",   "zh-cn",   "zh_cn",   "zh-hans", "zh_hans",
                                  "sc",      "chn",   "cn"};
    return tags;
}

// Subtitle file types in order of preference; ".sub" is left out, as it is VobSub's as often
// as MicroDVD's.
const QStringList& Extensions() {
    static const QStringList extensions{".srt", ".ass", ".ssa", ".vtt", ".smi"};
    return extensions;
}

qsizetype ExtensionOf(const QString& name) {
    for (qsizetype i = 0; i < Extensions().size(); ++i)
        if (name.endsWith(Extensions()[i], Qt::CaseInsensitive))
            return i;
    return -1;
}

// The language tag of a subtitle file's name that belongs to the film ("" for "film.srt"), or a
// null string.
QString TagOf(const QString& name, const QString& base) {
    const qsizetype extension = ExtensionOf(name);
    if (extension < 0)
        return {};
    const QString stem = name.chopped(Extensions()[extension].size());
    if (stem.compare(base, Qt::CaseInsensitive) == 0)
        return QStringLiteral("");
    if (stem.size() <= base.size() + 1 || !stem.startsWith(base, Qt::CaseInsensitive) ||
        !QStringLiteral("._- ").contains(stem.at(base.size())))
        return {};
    return stem.mid(base.size() + 1).toLower();
}

// The name whose tag comes first among the tags, of the preferred type among names with the same
// tag; empty when none has one of them.
QString Best(const QStringList& names, const QString& base, const QStringList& tags) {
    QString best;
    qsizetype bestRank = tags.size() * Extensions().size();
    for (const QString& name : names) {
        const QString tag = TagOf(name, base);
        if (tag.isNull() || !tags.contains(tag))
            continue;
        const qsizetype rank = tags.indexOf(tag) * Extensions().size() + ExtensionOf(name);
        if (rank < bestRank) {
            best = name;
            bestRank = rank;
        }
    }
    return best;
}

} // namespace

CompanionSubtitles CompanionSubtitles::Choose(const QString& filmName, const QStringList& names) {
    const QString base = QFileInfo(filmName).completeBaseName();
    if (base.isEmpty())
        return {};
    return {Best(names, base, EnglishTags()), Best(names, base, ChineseTags())};
}

CompanionSubtitles CompanionSubtitles::Beside(const QString& filmPath) {
    const QFileInfo film(filmPath);
    const QDir folder = film.absoluteDir();
    CompanionSubtitles found =
        Choose(film.fileName(), folder.entryList({QStringLiteral("*")}, QDir::Files));
    if (!found.english.isEmpty())
        found.english = folder.filePath(found.english);
    if (!found.chinese.isEmpty())
        found.chinese = folder.filePath(found.chinese);
    return found;
}

} // namespace tavora
