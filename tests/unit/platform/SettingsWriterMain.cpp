// settings_writer: writes settings in an endless loop and prints the number of each write once it
// is stored, so that a test can kill it at any moment and know what must have survived.
//   settings_writer registry FILE FIRST   values "V<n>" = n (and "Last" = n) from n = FIRST
//   settings_writer profile FILE FIRST    [Options] Counter=n from n = FIRST
#include "platform/ProfileIni.h"
#include "platform/Registry.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstring>

using namespace tavora;

namespace {

constexpr const char* kKey = "Software\\Tavora\\CrashTest";

void Confirm(uint32_t n) {
    std::printf("%u\n", n);
    std::fflush(stdout);
}

int WriteRegistry(const QString& file, uint32_t first) {
    Registry registry(file);
    if (!registry.IsUsable() || !registry.OpenKey(QString::fromLatin1(kKey), true))
        return 1;
    for (uint32_t n = first;; ++n) {
        registry.WriteInteger(QStringLiteral("V%1").arg(n), n);
        registry.WriteInteger(QStringLiteral("Last"), n);
        Confirm(n);
    }
}

int WriteProfile(const QString& file, uint32_t first) {
    ProfileIni ini(file);
    for (uint32_t n = first;; ++n) {
        if (!ini.WriteString("Options", "Counter", QByteArray::number(n)))
            return 1;
        Confirm(n);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[2]);
    const auto first = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    if (std::strcmp(argv[1], "registry") == 0)
        return WriteRegistry(file, first);
    if (std::strcmp(argv[1], "profile") == 0)
        return WriteProfile(file, first);
    return 2;
}
