/*
 * Converts single cells between their raw bytes and their escaped form. Both directions share
 * kEscapes for the one-letter escapes and treat bytes 1 and 2 apart, as those take three
 * characters after the backslash.
 */
#include "TsvText.h"

namespace tavora::xdbtool {
namespace {

struct Escape {
    char letter; // after the backslash ("x01" and "x02" start with x)
    char byte;
};
constexpr Escape kEscapes[] = {{'t', '\t'}, {'n', '\n'}, {'r', '\r'}, {'\\', '\\'}};

} // namespace

std::optional<QByteArray> UnescapeCell(const QByteArray& cell) {
    QByteArray text;
    text.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            text += cell[i];
            continue;
        }
        // Near the end of the cell this is shorter than three bytes, or empty after a final
        // backslash, which then counts as unknown.
        const QByteArray rest = cell.mid(i + 1, 3);
        if (rest == "x01" || rest == "x02") {
            text += static_cast<char>(rest[2] - '0');
            // With the loop's own step this passes all four characters of the escape.
            i += 3;
            continue;
        }
        bool known = false;
        for (const Escape& escape : kEscapes) {
            if (!rest.isEmpty() && rest[0] == escape.letter) {
                text += escape.byte;
                known = true;
                ++i;
                break;
            }
        }
        if (!known)
            return std::nullopt;
    }
    return text;
}

QByteArray EscapeCell(const QByteArray& text) {
    QByteArray cell;
    cell.reserve(text.size());
    // Each input byte is looked at once, so a backslash added here is not escaped again.
    for (const char c : text) {
        if (c == '\x01' || c == '\x02') {
            cell += c == '\x01' ? "\\x01" : "\\x02";
            continue;
        }
        bool escaped = false;
        for (const Escape& escape : kEscapes) {
            if (c == escape.byte) {
                cell += '\\';
                cell += escape.letter;
                escaped = true;
                break;
            }
        }
        if (!escaped)
            cell += c;
    }
    return cell;
}

} // namespace tavora::xdbtool
