#pragma once

class QFileDialog;

namespace tavora {

// Offers the film file types in a file dialog of ours (not the system's), the first selected:
// Video CD, MPEG-1, AVI, QuickTime, Wave, AU, AIFF, disc images, and all files when asked. Disc
// names are in capitals, so the patterns match without case.
void SetFilmFileTypes(QFileDialog& dialog, bool withAllFiles);

} // namespace tavora
