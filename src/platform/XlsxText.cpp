#include "platform/XlsxText.h"

#include "platform/XlsxWorkbook.h"

#include <cstdint>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The code unit of an escape "_xHHHH_" at `at`, or -1.
int EscapeAt(std::string_view text, size_t at)
{
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
        return -1;
    int unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

void AppendUtf8(std::string &out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Characters the file writes as escapes: the C0 controls but tab and line
// feed (a carriage return would turn into a line feed when read as XML).
bool NeedsEscape(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n';
}

// The length a character of the text takes in the written file, in
// characters, and the bytes it takes in UTF-8.
struct TCharSpan {
    size_t Bytes = 1;
    size_t Written = 1;
};

TCharSpan SpanAt(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (NeedsEscape(lead))
        return {1, 7};
    if (lead == '_' && EscapeAt(text, at) >= 0)
        return {1, 7};  // "_" becomes "_x005F_"
    size_t bytes = 1;
    if (lead >= 0xF0)
        bytes = 4;
    else if (lead >= 0xE0)
        bytes = 3;
    else if (lead >= 0xC0)
        bytes = 2;
    // A broken sequence counts byte by byte; the text is cut between bytes
    // only where no character of it is whole.
    for (size_t i = 1; i < bytes; ++i)
        if (at + i >= text.size() || (static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return {1, 1};
    return {bytes, 1};
}

}  // namespace

std::string XlClipCellText(std::string utf8)
{
    // Every byte takes at most seven characters written: short texts, the
    // common case, fit without a walk.
    if (utf8.size() * 7 <= size_t(TXlWorksheet::MaxTextLength))
        return utf8;
    size_t written = 0;
    for (size_t at = 0; at < utf8.size();) {
        const TCharSpan span = SpanAt(utf8, at);
        if (written + span.Written > size_t(TXlWorksheet::MaxTextLength)) {
            utf8.resize(at);
            break;
        }
        written += span.Written;
        at += span.Bytes;
    }
    return utf8;
}

std::string XlDecodeCellText(std::string_view utf8)
{
    if (utf8.find("_x") == std::string_view::npos)
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const int unit = EscapeAt(utf8, at);
        if (unit < 0) {
            out += utf8[at++];
            continue;
        }
        at += 7;
        if (IsHighSurrogate(unit)) {
            const int low = EscapeAt(utf8, at);
            if (IsLowSurrogate(low)) {
                at += 7;
                AppendUtf8(out, 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(low) - 0xDC00));
                continue;
            }
            AppendUtf8(out, 0xFFFD);
        } else if (IsLowSurrogate(unit)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, uint32_t(unit));
        }
    }
    return out;
}

std::string XlEncodeCellText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    static const char digits[] = "0123456789ABCDEF";
    for (size_t at = 0; at < utf8.size(); ++at) {
        const auto c = static_cast<unsigned char>(utf8[at]);
        if (NeedsEscape(c)) {
            out += "_x00";
            out += digits[c >> 4];
            out += digits[c & 15];
            out += '_';
        } else if (c == '_' && EscapeAt(utf8, at) >= 0) {
            out += "_x005F_";
        } else {
            out += char(c);
        }
    }
    return out;
}
