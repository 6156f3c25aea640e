/*
 * Turns a fixed table into filter strings of the form Qt's file dialogs take, keeping the table's
 * order, so the first row is the default choice.
 */
#include "core/FilmFileTypes.h"

namespace tavora {
namespace {

struct FileType {
    const char* description;
    const char* patterns;
};
const FileType FileTypes[] = {
    {"Video CD(*.dat)", "*.dat"},
    {"MPEG-1 (*.mpg; *.mpeg; *.mpv; *.mp2; *.mpa)", "*.mpg *.mpeg *.mpv *.mp2 *.mpa"},
    {"Audio-Video Interleaved (*.avi)", "*.avi"},
    {"Nonproprietary QuickTime files (*.mov)", "*.mov"},
    {"Wave(*.wav)", "*.wav"},
    {"AU (*.au; *.snd)", "*.au *.snd"},
    {"AIFF (*.aif; *.aiff)", "*.aif *.aiff"},
    // Names without a dot are files too on this system.
    {"All Files(*.*)", "*"},
};

} // namespace

QStringList FilmNameFilters() {
    QStringList filters;
    // The first row becomes "Video CD(*.dat) (*.dat)"; Qt filters by the last pair of brackets,
    // where spaces separate the patterns.
    for (const FileType& type : FileTypes)
        filters << QString("%1 (%2)").arg(type.description, type.patterns);
    return filters;
}

} // namespace tavora
