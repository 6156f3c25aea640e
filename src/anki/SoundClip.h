#pragma once

#include <QByteArray>
#include <QString>

namespace tavora {

// The film's sound from one time to another (seconds from the film's start) as an Ogg Opus file,
// 48 kHz, one channel. Empty when the film has no sound there. Throws FilmReadError when the film
// cannot be read.
QByteArray CutSoundClip(const QString& film, double fromSeconds, double toSeconds);

} // namespace tavora
