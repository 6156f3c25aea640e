#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

class QTemporaryFile;

namespace tavora {

// A file of the set that cannot be written or put in place; the text names the file and gives
// the system's reason.
class StagedFilesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces a set of files all or none. Each new content is first written in full to a temporary
// file beside its destination; Commit gives them their names only when every one is written, and
// a rename that fails puts back the files replaced before it. Files staged but not committed are
// removed with the object.
class StagedFiles {
public:
    StagedFiles();
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes and syncs the content beside `destination`. Throws StagedFilesError.
    void Stage(const QString& destination, QByteArrayView content,
               QFileDevice::Permissions permissions);
    // Puts every staged file in place. Throws StagedFilesError, with every destination as before.
    void Commit();

private:
    struct File;
    void Restore(size_t failed);
    void RemoveKept();

    std::vector<File> files_;
};

// Writes all of `content` to the open descriptor and syncs it, or throws StagedFilesError naming
// `name` with the system's reason (a full disk says "No space left on device").
void WriteFully(int descriptor, QByteArrayView content, const QString& name);

} // namespace tavora
