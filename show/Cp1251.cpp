#include "show/Cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace orv {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from, bool fromUtf8) : fromUtf8_(fromUtf8), cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; a sequence the target cannot hold becomes '?'
    // and an invalid input byte is skipped the same way.
    std::string run(std::string_view in) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> src(in.begin(), in.end());
        char* inPtr = src.data();
        std::size_t inLeft = src.size();
        std::vector<char> buf(in.size() * 4 + 16);
        while (inLeft > 0) {
            char* outPtr = buf.data();
            std::size_t outLeft = buf.size();
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buf.data(), static_cast<std::size_t>(outPtr - buf.data()));
            if (rc != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one input character (a whole UTF-8 sequence
            // when the input is UTF-8) and mark it.
            std::size_t skip = 1;
            const auto lead = static_cast<unsigned char>(*inPtr);
            if (fromUtf8_) {
                if (lead >= 0xF0) skip = 4;
                else if (lead >= 0xE0) skip = 3;
                else if (lead >= 0xC0) skip = 2;
            }
            skip = std::min(skip, inLeft);
            inPtr += skip;
            inLeft -= skip;
            out.push_back('?');
        }
        return out;
    }
private:
    bool fromUtf8_;
    iconv_t cd_;
};

}  // namespace

// Opening a converter costs far more than converting a name; each thread
// keeps its pair (the page refresh converts 27 names many times a second).
std::string utf8ToCp1251(std::string_view utf8) {
    thread_local Converter c("CP1251", "UTF-8", true);
    return c.run(utf8);
}

std::string cp1251ToUtf8(std::string_view cp1251) {
    thread_local Converter c("UTF-8", "CP1251", false);
    return c.run(cp1251);
}

std::size_t utf8CharLength(std::string_view s, std::size_t i) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    char32_t cp = 0;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8CharLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace orv
