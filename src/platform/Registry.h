#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavora {

// Raised by a registry read of a missing value or of a value of another type, and by a write that
// the store refused.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RegistryType { String = 1, Binary = 3, DWord = 4 };

// HKEY_CURRENT_USER over one SQLite file, shared safely by several running programs.
// Keys are paths separated by "\" (for example "Software\Tavora\AVSEQ01.DAT123"); key and value
// names compare without case. The file is $TAVORA_REGISTRY, else
// $XDG_CONFIG_HOME/tavora/registry.db (default ~/.config/tavora/registry.db). A file that cannot be
// opened or is damaged is reported once on stderr naming the file, and the store then behaves as
// an empty one that keeps nothing.
class Registry {
public:
    // A registry on the default file.
    Registry();
    explicit Registry(const QString& fileName);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    static QString DefaultFileName();
    QString FileName() const;
    bool IsUsable() const;
    // Why the file cannot be used (the system's or SQLite's words); empty when it can.
    QString Problem() const;

    // Opening a key makes it the current key; relative paths of the value calls below use it.
    // With canCreate false, a missing key is not opened and false is returned.
    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey();
    QString CurrentPath() const;

    bool KeyExists(const QString& key) const;
    // Deletes the key with all its subkeys and values. False when it did not exist.
    bool DeleteKey(const QString& key);
    // Names of the direct subkeys of the key (current key when empty), case-insensitive order.
    QStringList GetKeyNames(const QString& key = {}) const;
    // Names of the values of the key (current key when empty), case-insensitive order.
    QStringList GetValueNames(const QString& key = {}) const;

    // Value calls act on the current key.
    bool ValueExists(const QString& name) const;
    RegistryType GetDataType(const QString& name) const; // RegistryError when missing
    QString ReadString(const QString& name) const;
    uint32_t ReadInteger(const QString& name) const;
    QByteArray ReadBinaryData(const QString& name) const;
    // For settings that fall back to a default: nothing when the value is missing, of another
    // type or unreadable.
    std::optional<QString> TryReadString(const QString& name) const;
    std::optional<uint32_t> TryReadInteger(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, uint32_t value);
    void WriteBinaryData(const QString& name, const QByteArray& value);
    // For settings that are only a convenience: a refused write is logged and false returned.
    bool TryWriteString(const QString& name, const QString& value);
    bool TryWriteInteger(const QString& name, uint32_t value);
    bool TryWriteBinaryData(const QString& name, const QByteArray& value);
    bool DeleteValue(const QString& name);

private:
    template <typename Write> bool TryWrite(const QString& name, Write write);

    struct Store;
    std::unique_ptr<Store> store_;
    QString currentKey_;
};

} // namespace tavora
