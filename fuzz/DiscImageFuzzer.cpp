// The disc image reader on damaged cue sheets and images: whatever the bytes, it lists, finds and
// reads without crashing, reports damage as DiscImageError, and never hands back more bytes than
// asked or than the file holds.
#include "FuzzSupport.h"
#include "platform/DiscImage.h"

using namespace tavora;

namespace {

// Bytes read from each file at most, so a damaged directory's huge sizes cannot stall the run.
constexpr int64_t ReadLimit = 1 << 20;

void ReadTree(const DiscImage& image, const QString& folder, int depth) {
    const auto entries = image.Entries(folder);
    if (!entries || depth > 4)
        return;
    for (const DirectoryEntry& entry : *entries) {
        const QString path = folder + "/" + entry.name;
        if (entry.isDirectory) {
            ReadTree(image, path, depth + 1);
            continue;
        }
        const auto file = image.Find(path);
        fuzz::Require(file.has_value());
        QByteArray buffer(4096, '\0');
        for (int64_t at = 0; at < std::min(file->dataSize, ReadLimit);) {
            const int64_t read = image.Read(*file, at, buffer.data(), buffer.size());
            fuzz::Require(read > 0 && read <= buffer.size() && at + read <= file->dataSize);
            at += read;
        }
    }
}

} // namespace

// The first byte chooses the kind of image; a cue sheet comes first, then its data file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::Bytes(data, size);
    if (input.isEmpty())
        return 0;
    const char* const kinds[] = {"cue", "bin", "nrg", "iso"};
    const QString kind = kinds[uchar(input[0]) % 4];
    const QList<QByteArray> parts = fuzz::Parts(input.mid(1), 2);
    const QString image = fuzz::WorkPath("image." + kind);
    if (kind == "cue") {
        fuzz::WriteFile(image, parts[0]);
        fuzz::WriteFile(fuzz::WorkPath("image.bin"), parts[1]);
    } else {
        fuzz::WriteFile(image, input.mid(1));
    }
    try {
        const auto disc = DiscImage::Open(image);
        ReadTree(*disc, "", 0);
        disc->FilmPaths();
    } catch (const DiscImageError& error) {
        fuzz::Require(QString(error.what()).startsWith(image));
    }
    return 0;
}
