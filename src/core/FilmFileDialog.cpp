#include "core/FilmFileDialog.h"

#include <QFileDialog>

namespace tavora {

namespace {

// Description as shown, then the patterns it stands for.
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
    // A ripped disc opens as the disc: its film plays.
    {"Video CD disc images (*.cue; *.bin; *.nrg; *.iso)", "*.cue *.bin *.nrg *.iso"},
};
// Names without a dot are files too on this system.
const FileType AllFiles = {"All Files(*.*)", "*"};

QString Filter(const FileType& type) {
    return QString("%1 (%2)").arg(type.description, type.patterns);
}

} // namespace

void SetFilmFileTypes(QFileDialog& dialog, bool withAllFiles) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The description already names the patterns; the patterns after it only drive the filter.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const FileType& type : FileTypes)
        filters << Filter(type);
    if (withAllFiles)
        filters << Filter(AllFiles);
    dialog.setNameFilters(filters);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
}

} // namespace tavora
