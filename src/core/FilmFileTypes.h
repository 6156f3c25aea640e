#pragma once

#include <QStringList>

namespace tavora {

// The name filters of the dialogs that choose a film file: each type the control plays, its
// description as shown followed by the patterns it stands for, and all files last.
QStringList FilmNameFilters();

} // namespace tavora
