#pragma once

#include <QByteArray>
#include <QString>
#include <mpv/client.h>

namespace tavora {

// Files inside disc images played through libmpv's stream callbacks: "tavoradisc://" followed by
// the path ("/srv/film.cue/MPEGAV/AVSEQ01.DAT") reads the file's sectors on demand and seeks by
// sector, nothing extracted. The image's own path plays the disc's film. Raw Video CD sectors hold
// headers between the film's packs, so the image's bytes cannot be given to libmpv as they are.
class DiscImageProtocol {
public:
    // Registers the protocol with the handle; throws std::runtime_error when libmpv refuses.
    static void Register(mpv_handle* handle);
    // What libmpv is to load for the absolute path: the protocol's address for an image or a file
    // inside one, else the path itself.
    static QByteArray Address(const QString& absolutePath);
};

} // namespace tavora
