// mkfak: wraps an executable into an update package: a 20-byte header, then the image.
// Header: "TavoraPK", format version (32-bit little-endian, 1), image size (64-bit little-endian).
// The updater skips the header unread; it is there so that a package can be told apart.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr char kMagic[8] = {'T', 'a', 'v', 'o', 'r', 'a', 'P', 'K'};
constexpr uint32_t kFormatVersion = 1;

void AppendLittleEndian(std::vector<char>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

int Usage(std::ostream& out, int status) {
    out << "usage: mkfak EXE OUT.fak\n"
           "Writes OUT.fak: a 20-byte package header followed by EXE byte for byte.\n";
    return status;
}

int Fail(const std::string& message) {
    std::cerr << "mkfak: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
        return Usage(std::cout, 0);
    if (argc != 3)
        return Usage(std::cerr, 1);
    const std::filesystem::path executable = argv[1];
    const std::filesystem::path package = argv[2];

    std::ifstream in(executable, std::ios::binary);
    if (!in)
        return Fail("cannot open " + executable.string());
    const std::vector<char> image((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail("cannot read " + executable.string());

    std::vector<char> header(std::begin(kMagic), std::end(kMagic));
    AppendLittleEndian(header, kFormatVersion, 4);
    AppendLittleEndian(header, image.size(), 8);

    // Written beside the target and renamed, so a failed run never leaves half a package.
    const std::filesystem::path partial = package.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(partial);
            return Fail("cannot write " + package.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, package, error);
    if (error) {
        std::filesystem::remove(partial);
        return Fail("cannot write " + package.string() + ": " + error.message());
    }
    return 0;
}
