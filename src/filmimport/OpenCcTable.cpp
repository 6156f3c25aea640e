/*
 * Loads one OpenCC table into memory when constructed and answers lookups from it afterwards. The
 * file is needed only during loading, and both ways loading can fail end in a std::runtime_error
 * with the full path in it.
 */
#include "filmimport/OpenCcTable.h"

#include <QFile>
#include <cstdio>
#include <opencc/MarisaDict.hpp>
#include <stdexcept>

namespace tavora {

QString OpenCcDataDir() {
    return QStringLiteral(TAVORA_OPENCC_DATA_DIR);
}

OpenCcTable::OpenCcTable(const char* fileName) {
    const QString path = OpenCcDataDir() + QLatin1Char('/') + QLatin1String(fileName);
    // The file is closed on leaving the constructor, also when loading throws.
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(
        std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
    if (!file)
        throw std::runtime_error("Cannot open OpenCC's table " + path.toStdString());
    try {
        dict_ = opencc::MarisaDict::NewFromFile(file.get());
    } catch (const std::exception& error) {
        throw std::runtime_error("Cannot load OpenCC's table " + path.toStdString() + ": " +
                                 error.what());
    }
}

OpenCcTable::~OpenCcTable() = default;

QStringList OpenCcTable::Values(const QString& word) const {
    const QByteArray utf8 = word.toUtf8();
    // The table is searched by UTF-8 bytes, so the length is in bytes, not characters: 3 for "中".
    const auto entry = dict_->Match(utf8.constData(), static_cast<size_t>(utf8.size()));
    QStringList values;
    if (!entry.IsNull())
        for (const std::string& value : entry.Get()->Values())
            values.append(QString::fromStdString(value));
    return values;
}

} // namespace tavora
