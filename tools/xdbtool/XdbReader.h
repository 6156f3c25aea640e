#pragma once

#include <QString>
#include <QTextStream>

namespace tavora::xdbtool {

// Prints a .xdb word database back as TSV, or a summary of it.
class XdbReader {
public:
    // False with a message when the file is not a word database.
    bool Open(const QString& path, QString& error);
    bool Dump(QTextStream& out, QString& error) const;
    bool Info(QTextStream& out, QString& error) const;

private:
    struct Field {
        QByteArray name;
        bool numeric = false;
    };
    QByteArray Meta(const char* name) const;

    QString path_;
    std::vector<Field> fields_;
};

} // namespace tavora::xdbtool
