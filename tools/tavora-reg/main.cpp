// tavora-reg: imports, exports and deletes keys of the Tavora registry file, in the text format of
// the Windows registry editor (REGEDIT4), so that a disc's installation can register its films.

#include "RegFileParser.h"
#include "RegFileWriter.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using tavora::RegFileParser;
using tavora::Registry;
using tavora::RegistryError;
using tavora::RegistryType;
using tavora::RegOperation;

namespace {

// Run prints this for --help. The default key named here has to match the fallback that Run passes
// to Export.
constexpr const char* kUsage =
    "Usage: tavora-reg COMMAND [ARGUMENT]\n"
    "Reads and writes the Tavora registry (HKEY_CURRENT_USER), kept in $TAVORA_REGISTRY or\n"
    "$XDG_CONFIG_HOME/tavora/registry.db.\n"
    "\n"
    "Commands:\n"
    "  import FILE.reg   apply a REGEDIT4 file (UTF-8); nothing is written when a line is bad\n"
    "  export [KEY]      print KEY and everything below it as a REGEDIT4 file\n"
    "                    (default HKEY_CURRENT_USER\\Software\\Tavora)\n"
    "  delete KEY        delete KEY with all its subkeys and values\n"
    "  --help            show this text\n"
    "\n"
    "Keys are written like HKEY_CURRENT_USER\\Software\\Tavora.\n";

// The message goes to stderr, so stdout carries nothing but help or exported text. The 1 travels
// back through Run and becomes the exit code.
int Failure(const QString& message) {
    std::fprintf(stderr, "tavora-reg: %s\n", qPrintable(message));
    return 1;
}

// Registry path of a key given on the command line; the root may be left out.
QString PathArgument(const QString& key) {
    // "HKEY_CURRENT_USER\Software\X" becomes "Software\X", and "Software\X" stays as it is. A key
    // under another root also comes back unchanged, so callers have to check IsUnderCurrentUser as
    // well.
    return RegFileParser::RegistryPath(key).value_or(key);
}

// A key without a root counts as lying under the current user; only a different name starting with
// HKEY_, such as HKEY_LOCAL_MACHINE, is turned away.
bool IsUnderCurrentUser(const QString& key) {
    return RegFileParser::RegistryPath(key).has_value() || !key.startsWith(QLatin1String("HKEY_"));
}

// Carries out one parsed operation. Each one holds its full key path and opens that key itself, so
// it does not depend on what the previous operation left open. A RegistryError thrown here ends
// the import and is reported by main.
void Apply(Registry& registry, const RegOperation& operation) {
    switch (operation.kind) {
    case RegOperation::Kind::CreateKey:
        if (!registry.OpenKey(operation.key, true))
            throw RegistryError("cannot create the key " + operation.key.toStdString());
        return;
    case RegOperation::Kind::DeleteKey:
        // The result is ignored: a file may ask to delete a key that is already gone, whereas the
        // delete command reports that as an error.
        registry.DeleteKey(operation.key);
        return;
    case RegOperation::Kind::DeleteValue:
        // Opened without creating it, so removing a value from a missing key does not leave an
        // empty key behind.
        if (registry.OpenKey(operation.key, false))
            registry.DeleteValue(operation.name);
        return;
    case RegOperation::Kind::SetValue:
        if (!registry.OpenKey(operation.key, true))
            throw RegistryError("cannot create the key " + operation.key.toStdString());
        switch (operation.type) {
        case RegistryType::String:
            registry.WriteString(operation.name, operation.text);
            return;
        case RegistryType::DWord:
            registry.WriteInteger(operation.name, operation.number);
            return;
        case RegistryType::Binary:
            registry.WriteBinaryData(operation.name, operation.bytes);
            return;
        }
    }
}

int Import(Registry& registry, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
    RegFileParser parser(fileName);
    // The whole file is parsed before the first write, so an unreadable line near the end still
    // leaves the registry untouched.
    if (!parser.Parse(file.readAll()))
        return Failure(parser.Error());
    // Order matters: a file may delete a key and then create it again to start from an empty one.
    for (const RegOperation& operation : parser.Operations())
        Apply(registry, operation);
    return 0;
}

int Export(Registry& registry, const QString& key) {
    if (!IsUnderCurrentUser(key))
        return Failure(QStringLiteral("only keys under HKEY_CURRENT_USER are kept: %1").arg(key));
    const QString path = PathArgument(key);
    if (!registry.KeyExists(path))
        return Failure(QStringLiteral("no such key: %1").arg(key));
    // The text is complete before any of it is printed, so an exception while reading the registry
    // leaves stdout empty.
    const QByteArray text = tavora::RegFileWriter(registry).Export(path);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

int Delete(Registry& registry, const QString& key) {
    const QString path = PathArgument(key);
    // An empty path means the root itself, which would take everything with it; ParseHeader
    // refuses the same deletion in a file.
    if (!IsUnderCurrentUser(key) || path.isEmpty())
        return Failure(QStringLiteral("cannot delete %1").arg(key));
    if (!registry.DeleteKey(path))
        return Failure(QStringLiteral("no such key: %1").arg(key));
    return 0;
}

int Run(const QStringList& arguments) {
    // Index 0 is the program name. Without a command, value(1) gives an empty string, which ends
    // up as an unknown command line.
    const QString command = arguments.value(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The counts include the program name and the command, so 3 means exactly one argument; export
    // may go without it.
    const bool known = (command == QLatin1String("import") && arguments.size() == 3) ||
                       (command == QLatin1String("delete") && arguments.size() == 3) ||
                       (command == QLatin1String("export") && arguments.size() <= 3);
    if (!known)
        return Failure(QStringLiteral("unknown command line; see tavora-reg --help"));

    // Opened only once the command line is accepted, so help and usage errors do not depend on the
    // registry file.
    Registry registry;
    if (!registry.IsUsable())
        return Failure(
            QStringLiteral("the registry file %1 cannot be used").arg(registry.FileName()));
    if (command == QLatin1String("import"))
        return Import(registry, arguments[2]);
    if (command == QLatin1String("delete"))
        return Delete(registry, arguments[2]);
    return Export(registry,
                  arguments.value(2, QStringLiteral("HKEY_CURRENT_USER\\Software\\Tavora")));
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before QCoreApplication::arguments() is called below.
    QCoreApplication app(argc, argv);
    // Run creates the Registry inside this block, so errors thrown while opening it, reading or
    // writing all end as a message and exit code 1.
    try {
        return Run(QCoreApplication::arguments());
    } catch (const RegistryError& error) {
        return Failure(QString::fromStdString(error.what()));
    }
}
