#pragma once

#include <QByteArray>
#include <QString>

namespace tavora {

// The film's picture at the time (seconds from the film's start), scaled to the width with its
// shape kept, as a JPEG file. Empty for a film without pictures. Throws FilmReadError when the
// film cannot be read.
QByteArray CutScenePicture(const QString& film, double atSeconds, int width);

} // namespace tavora
