#pragma once

#include <QString>
#include <optional>

namespace tavora {

// Where a film's subtitle files may lie. A disc film's registry names them relative to the
// program folder; a film the learner added names them by an absolute path in the learner's own
// films folder. Neither may reach anywhere else.

// The learner's films folder, ending in "/": $XDG_DATA_HOME/tavora/films/ (default
// ~/.local/share/tavora/films/).
QString UserFilmsFolder();

// Native base path of the subtitle files named by a registry "SubTitle" value, or nothing when the
// value would lead outside its folder: an absolute path must lie inside UserFilmsFolder(), a
// relative one (separators "\" or "/") inside programDir and without "..".
std::optional<QString> SubtitleBasePath(const QString& stored, const QString& programDir);

} // namespace tavora
