// mkcdxa: writes an MPEG-1 Video CD stream as the AVSEQnn.DAT file a Video CD shows.
#include "CdxaWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw tavora::CdxaError("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written beside the target and renamed, so that a failed run never leaves half a film.
void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw tavora::CdxaError("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr
            << "usage: mkcdxa STREAM.mpg OUT.DAT\n"
               "Wraps an MPEG-1 Video CD program stream (2324-byte packs, as ffmpeg -target vcd\n"
               "writes it) into a RIFF CDXA file of 2352-byte Mode 2 Form 2 sectors.\n";
        return 2;
    }
    try {
        WriteAll(argv[2], tavora::CdxaWriter::Wrap(ReadAll(argv[1])));
    } catch (const std::exception& e) {
        std::cerr << "mkcdxa: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
