// The updater's install step on a package of any bytes: the installed executable is the package
// without its header and a complete program, and the old one is replaced only whole.
#include "FuzzSupport.h"
#include "update/ElfImage.h"
#include "update/PackageInstaller.h"

using namespace tavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray package = fuzz::Bytes(data, size);
    const QString packagePath = fuzz::WorkPath(QStringLiteral("tavora.fak"));
    const QString executablePath = fuzz::WorkPath(QStringLiteral("tavora"));
    fuzz::WriteFile(packagePath, package);
    fuzz::WriteFile(executablePath, "old executable");
    try {
        update::InstallPackages({{packagePath, executablePath}});
    } catch (const update::InstallError&) {
        fuzz::Require(fuzz::ReadFile(executablePath) == "old executable");
        return 0;
    }
    const QByteArray image = fuzz::ReadFile(executablePath);
    fuzz::Require(image == package.mid(update::kPackageHeaderSize));
    fuzz::Require(!update::ElfImageDefect(image));
    return 0;
}
