#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// The text a viewer reads in an ASS dialogue event as FFmpeg's decoders give it
// ("ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text"): override blocks
// ({\an8}, {\k20}, {\c&H00FFFF&} ...) dropped, the shapes of drawing mode ({\p1} ... {\p0})
// dropped, \N and \n as line breaks, \h as a space; blank lines left out.
class AssText {
public:
    static QStringList Lines(const QString& event);
};

} // namespace tavora
