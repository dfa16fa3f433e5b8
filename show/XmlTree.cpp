/*
 * Parses XML text in one forward pass into a tree that owns its strings. A Reader holds the text
 * and a byte position that the parsing steps move on: run passes the prolog, lets element build
 * the root and call itself for each child, then checks that nothing but spaces, comments and
 * instructions follows. A step that fails records its reason through bad and returns false, which
 * unwinds the whole descent. The lookups on XmlElement then search the finished tree in document
 * order.
 */
#include "show/XmlTree.h"

#include <charconv>

namespace orv {

namespace {

// element calls itself once per level, so this also bounds the stack a file can use.
constexpr int MaxDepth = 64;
constexpr std::size_t MaxElements = 200'000;

// Looser than the XML standard: a name may start with a digit or a dot, and bytes from 0x80 up
// pass undecoded, so UTF-8 names work.
bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}
bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Each branch puts the high bits in the lead byte and six bits in each byte after it: 0x20AC
// becomes E2 82 AC. The caller has already refused surrogates and values above 0x10FFFF, so four
// bytes are enough.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    XmlResult run() {
        XmlResult result;
        if (s_.size() > MaxXmlBytes) return fail(result, "больше 1 МБ");
        if (s_.starts_with("\xEF\xBB\xBF")) at_ = 3;  // a byte order mark
        if (!prolog()) return fail(result, error_);
        if (!element(result.root, 0)) return fail(result, error_);
        // After the root: only spaces, comments and processing instructions.
        while (true) {
            skipSpace();
            if (at_ >= s_.size()) break;
            // An empty error_ after a false misc means it met something else, here stray text or a
            // second root.
            if (!misc()) return fail(result, error_.empty() ? "текст после корневого элемента" : error_);
        }
        return result;
    }

private:
    // Drops the half-built tree, so a result with an error has an empty root.
    static XmlResult& fail(XmlResult& r, const std::string& why) {
        r.root = {};
        r.error = why;
        return r;
    }
    // Keeps the first reason only, so a caller higher up cannot cover the real cause. The offset
    // counts bytes from 0 at the start of the text, a byte order mark included. Returns false so
    // that a step can fail in one statement.
    bool bad(std::string why) {
        if (error_.empty()) error_ = std::move(why) + " (байт " + std::to_string(at_) + ")";
        return false;
    }
    // substr throws when at_ is past the end, so every step must leave at_ at most s_.size(); at
    // the end itself the view is empty and nothing matches.
    bool looking(std::string_view what) const { return s_.substr(at_).starts_with(what); }
    void skipSpace() {
        while (at_ < s_.size() && space(s_[at_])) ++at_;
    }
    bool skipPast(std::string_view end) {
        const std::size_t found = s_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }
    // A comment or a processing instruction; false (no error) when neither.
    bool misc() {
        if (looking("<!--")) return skipPast("-->") || bad("комментарий не закрыт");
        // The XML declaration is passed over here too, so an encoding it names has no effect.
        if (looking("<?")) return skipPast("?>") || bad("инструкция не закрыта");
        return false;
    }
    bool prolog() {
        while (true) {
            skipSpace();
            if (at_ >= s_.size()) return bad("нет корневого элемента");
            if (looking("<!DOCTYPE")) {
                if (sawDoctype_) return bad("второе объявление типа");
                sawDoctype_ = true;
                // A bare name (and at most an external identifier, never read):
                // no internal subset, so no entity of the file's own.
                const std::size_t end = s_.find('>', at_);
                if (end == std::string_view::npos) return bad("объявление типа не закрыто");
                if (s_.substr(at_, end - at_).find('[') != std::string_view::npos)
                    return bad("объявления внутри DOCTYPE не принимаются (сущности файла)");
                // The name and external identifier are skipped without being kept.
                at_ = end + 1;
                continue;
            }
            if (misc()) continue;
            // misc also returns false on an unclosed comment or instruction; without this test the
            // "<" check below would take that for the root.
            if (!error_.empty()) return false;
            if (looking("<")) return true;
            return bad("текст до корневого элемента");
        }
    }
    bool name(std::string& out) {
        const std::size_t start = at_;
        while (at_ < s_.size() && nameChar(s_[at_])) ++at_;
        if (at_ == start) return bad("ожидалось имя");
        out.assign(s_.substr(start, at_ - start));
        return true;
    }
    // Cuts at the last colon: "a:Mode" gives "Mode", and a name without a colon stays whole.
    static std::string local(const std::string& qualified) {
        const std::size_t colon = qualified.rfind(':');
        return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
    }
    // Text up to `stop`, its references resolved.
    bool chars(std::string& out, char stop) {
        // Also ends at the end of the text and still returns true; the callers check for that
        // themselves.
        while (at_ < s_.size() && s_[at_] != stop) {
            const char c = s_[at_];
            if (c == '<' && stop != '<') return bad("«<» в значении атрибута");
            if (c != '&') {
                out += c;
                ++at_;
                continue;
            }
            const std::size_t end = s_.find(';', at_);
            // The longest valid character reference, with leading zeros aside, is far shorter than
            // this, so a bare "&" is refused instead of being paired with a semicolon much further
            // on.
            if (end == std::string_view::npos || end - at_ > 12) return bad("ссылка не закрыта");
            const std::string_view ref = s_.substr(at_ + 1, end - at_ - 1);
            if (ref == "lt") out += '<';
            else if (ref == "gt") out += '>';
            else if (ref == "amp") out += '&';
            else if (ref == "quot") out += '"';
            else if (ref == "apos") out += '\'';
            else if (ref.starts_with('#')) {
                const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
                const std::string_view digits = ref.substr(hex ? 2 : 1);
                unsigned long cp = 0;
                const auto [p, err] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
                // All the digits must be used up, so "#12z" fails. For "#x41" the base is 16, the
                // digits are "41" and cp is 65, the letter A.
                if (digits.empty() || err != std::errc() || p != digits.data() + digits.size() || cp == 0 || cp > 0x10FFFF ||
                    (cp >= 0xD800 && cp <= 0xDFFF))
                    return bad("неверная ссылка на символ");
                appendUtf8(out, cp);
            } else {
                return bad("сущность «" + std::string(ref) + "» не известна");
            }
            at_ = end + 1;
        }
        return true;
    }
    bool element(XmlElement& e, int depth) {
        // The root is at depth 0, so levels 0 to 63 pass.
        if (depth >= MaxDepth) return bad("вложенность глубже 64");
        if (++elements_ > MaxElements) return bad("больше 200 000 элементов");
        if (!looking("<")) return bad("ожидался элемент");
        ++at_;
        std::string qualified;
        if (!name(qualified)) return false;
        // The prefix is dropped from the tree, but qualified keeps it because the closing tag must
        // match the name as written.
        e.name = local(qualified);
        // Attributes.
        while (true) {
            const std::size_t before = at_;
            skipSpace();
            if (at_ >= s_.size()) return bad("элемент не закрыт");
            if (looking("/>")) {
                at_ += 2;
                return true;
            }
            if (s_[at_] == '>') {
                ++at_;
                break;
            }
            // Reached only when another attribute should follow, as the closing forms are tested
            // first; two attributes with no space between them stop here.
            if (at_ == before) return bad("между атрибутами нужен пробел");
            std::string key;
            if (!name(key)) return false;
            skipSpace();
            if (at_ >= s_.size() || s_[at_] != '=') return bad("после имени атрибута ожидалось «=»");
            ++at_;
            skipSpace();
            if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\'')) return bad("значение атрибута без кавычек");
            // Remembering which quote opened the value lets the other kind appear inside it.
            const char quote = s_[at_++];
            std::string value;
            if (!chars(value, quote)) return false;
            if (at_ >= s_.size()) return bad("значение атрибута не закрыто");
            ++at_;
            // A repeated name is stored as a further pair, and attribute() returns the first.
            e.attributes.emplace_back(local(key), std::move(value));
        }
        // Content.
        while (true) {
            if (at_ >= s_.size()) return bad("элемент «" + e.name + "» не закрыт");
            if (looking("</")) {
                at_ += 2;
                std::string closing;
                if (!name(closing)) return false;
                if (closing != qualified) return bad("«</" + closing + ">» закрывает «" + qualified + "»");
                skipSpace();
                if (at_ >= s_.size() || s_[at_] != '>') return bad("закрывающий тег не закрыт");
                ++at_;
                return true;
            }
            if (looking("<![CDATA[")) {
                at_ += 9;
                const std::size_t end = s_.find("]]>", at_);
                if (end == std::string_view::npos) return bad("CDATA не закрыт");
                // Copied as it stands: references inside CDATA are not resolved.
                e.text.append(s_.substr(at_, end - at_));
                at_ = end + 3;
                continue;
            }
            // Other "<!" forms fall through to element, where name refuses the "!".
            if (looking("<!DOCTYPE") || looking("<!ENTITY")) return bad("объявление внутри элемента");
            if (misc()) continue;
            if (!error_.empty()) return false;
            if (looking("<")) {
                e.children.emplace_back();
                // The reference to the new child stays valid because the deeper calls add only to
                // that child's own list, never to e.children.
                if (!element(e.children.back(), depth + 1)) return false;
                continue;
            }
            // Appends, so text on both sides of a child is joined: "one", a child, then "two"
            // gives "onetwo". Spaces and line breaks are kept.
            if (!chars(e.text, '<')) return false;
        }
    }

    std::string_view s_;
    std::size_t at_ = 0;
    std::size_t elements_ = 0;
    bool sawDoctype_ = false;
    std::string error_;
};

}  // namespace

// The empty string is static so that the returned reference outlives the call. An absent attribute
// and an empty one look the same here; has() tells them apart.
const std::string& XmlElement::attribute(std::string_view key) const {
    static const std::string none;
    for (const auto& [k, v] : attributes)
        if (k == key) return v;
    return none;
}

bool XmlElement::has(std::string_view key) const {
    for (const auto& [k, v] : attributes)
        if (k == key) return true;
    return false;
}

// The pointer refers into children and is lost once that list changes or the tree goes.
const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

XmlResult readXml(std::string_view text) { return Reader(text).run(); }

}  // namespace orv
