#pragma once

#include <QByteArray>
#include <QString>

namespace tavora {

// A Windows profile (.ini) file: "[section]" lines and "key=value" lines; section and key names
// compare without case; values are raw bytes. Lines it cannot read are kept and ignored. A write
// changes only its own line (adding the section or key when missing) and replaces the file
// atomically.
class ProfileIni {
public:
    explicit ProfileIni(QString fileName);

    QString FileName() const { return fileName_; }
    QByteArray ReadString(const QByteArray& section, const QByteArray& key,
                          const QByteArray& defaultValue) const;
    // False when the file could not be written; the old file then stays as it was.
    bool WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);

private:
    QString fileName_;
};

} // namespace tavora
