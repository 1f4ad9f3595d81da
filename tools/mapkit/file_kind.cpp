/*
 * Tells what kind of file a run of bytes comes from and reads files with a size cap.
 * lookalikeFormat names a known format that is not text, either from leading magic bytes or from a
 * plausible TGA header. holdsBinaryByte finds the first control byte that text does not hold.
 * readFileBytes loads at most a given number of bytes with C streams and turns open and read
 * failures into messages.
 */
#include "tools/mapkit/file_kind.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// substr clips to the bytes there are, so input shorter than the magic compares unequal instead of
// reading past its end.
bool startsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

// A TGA file has no magic number; its 18-byte header has a colour-map type of 0 or 1, a known
// image type and a usual pixel depth. Plain text never has a byte below 0x20 in the second place.
bool looksLikeTga(std::string_view b) {
    // Fewer than 18 bytes cannot hold the header, so a very short text is never taken for a TGA.
    if (b.size() < 18) return false;
    const unsigned char mapType = static_cast<unsigned char>(b[1]), type = static_cast<unsigned char>(b[2]),
                        depth = static_cast<unsigned char>(b[16]);
    const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return mapType <= 1 && knownType && knownDepth;
}

}  // namespace

std::string lookalikeFormat(std::string_view b) {
    struct Magic {
        std::string_view bytes;
        const char* name;
    };
    // The table is checked in order and the first match names the format. The xz entry is split
    // into two literals so that the hex escape does not swallow the '7' that follows it.
    static const Magic magics[] = {
        {std::string_view("\x89PNG\r\n\x1a\n", 8), "a PNG picture"},
        {"GIF87a", "a GIF picture"},
        {"GIF89a", "a GIF picture"},
        {"\xFF\xD8\xFF", "a JPEG picture"},
        {"P6\n", "a PPM picture"},
        {"P6 ", "a PPM picture"},
        {"%PDF-", "a PDF document"},
        {std::string_view("PK\x03\x04", 4), "a zip archive"},
        {"\x1F\x8B", "a gzip archive"},
        {"BZh", "a bzip2 archive"},
        {"\xFD" "7zXZ", "an xz archive"},
        {"\x7F" "ELF", "a program (ELF)"},
        {"\xFF\xFE", "UTF-16 text (save it as UTF-8)"},
        {"\xFE\xFF", "UTF-16 text (save it as UTF-8)"},
    };
    for (const Magic& m : magics) {
        if (startsWith(b, m.bytes)) return m.name;
    }
    // TGA comes last because it has no magic, only this plausibility test on its header.
    if (looksLikeTga(b)) return "a TGA picture";
    // Empty means that no known format matched, which does not prove the bytes are text;
    // holdsBinaryByte is the separate test for that.
    return "";
}

bool holdsBinaryByte(std::string_view bytes, size_t& at) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Escape counts as text here, alongside the whitespace controls.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != 0x1B) {
            at = i;
            return true;
        }
    }
    return false;
}

bool readFileBytes(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t n = 0;
    // Each read asks for no more than is left under limit, so bytes never grows past limit. The
    // loop ends there or when fread returns 0, at end of file or on an error.
    while (bytes.size() < limit &&
           (n = std::fread(buffer, 1, std::min(sizeof buffer, limit - bytes.size()), file)) > 0) {
        bytes.append(buffer, n);
    }
    const bool readError = std::ferror(file) != 0;
    // errno is saved before fclose, which may change it.
    const int readErrno = errno;
    std::fclose(file);
    if (readError) {
        error = path + ": cannot read: " + std::strerror(readErrno);
        return false;
    }
    return true;
}
