#include "show/Cp1251.h"

#include <cstdint>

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

bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<std::uint8_t>(text[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace orv
