#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tavora {

// One change a .reg file asks for. Keys are registry paths without the "HKEY_CURRENT_USER\" part.
struct RegOperation {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    QString key;
    QString name; // empty for the default value "@"
    RegistryType type = RegistryType::String;
    QString text;
    uint32_t number = 0;
    QByteArray bytes;
};

// The root every key of a .reg file starts with.
inline constexpr const char* kCurrentUserRoot = "HKEY_CURRENT_USER";

} // namespace tavora
