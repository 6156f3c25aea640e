#pragma once

#include <QString>

namespace tavora {

// What the console's open command does in classroom mode: open a film, nothing, or let the user
// look for a file instead.
struct FilmRequest {
    enum Result { Open, Cancel, Browse };
    Result result = Cancel;
    QString path; // native path of the film, valid with Open
};

} // namespace tavora
