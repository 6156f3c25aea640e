#pragma once

#include "anki/AnkiNote.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace tavora {

// An Anki package (.apkg), the zip archive Anki's "Import" reads: "collection.anki2" (see
// AnkiCollectionFile), the notes' media files named "0", "1", ... (a clip shared by notes once),
// and "media", the JSON map from those names to the files' own names. Throws AnkiPackageError.
QByteArray AnkiPackageBytes(const QString& deckName, const std::vector<AnkiNote>& notes);

// Writes the package to the file in one step: on failure (a full disk, a folder that cannot be
// written) the file stays as it was and AnkiPackageError names it with the system's reason.
void WriteAnkiPackage(const QString& path, const QString& deckName,
                      const std::vector<AnkiNote>& notes);

} // namespace tavora
