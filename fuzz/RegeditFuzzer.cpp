// REGEDIT4 import: a file either gives its list of changes or fails naming a line, all or
// nothing.
#include "FuzzSupport.h"
#include "RegFileParser.h"

using namespace tavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegFileParser parser(QStringLiteral("settings.reg"));
    const bool parsed = parser.Parse(fuzz::Bytes(data, size));
    fuzz::Require(parsed ? parser.Error().isEmpty() : !parser.Error().isEmpty());
    for (const RegOperation& operation : parser.Operations()) {
        // Keys come out without the root and without empty parts, so putting the root back
        // gives the same key.
        const std::optional<QString> again = RegFileParser::RegistryPath(
            QLatin1String(kCurrentUserRoot) + QLatin1Char('\\') + operation.key);
        fuzz::Require(again && *again == operation.key);
    }
    return 0;
}
