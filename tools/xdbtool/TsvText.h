#pragma once

#include <QByteArray>
#include <optional>

namespace tavora::xdbtool {

// Cells of the tool's TSV files are UTF-8 with the escapes \t \n \r \\ \x01 \x02 (bytes 1 and 2
// separate the senses of a dictionary entry).

// The cell with its escapes decoded; nothing when it holds an unknown escape.
std::optional<QByteArray> UnescapeCell(const QByteArray& cell);
// The cell with tab, line breaks, backslash and the bytes 1 and 2 escaped.
QByteArray EscapeCell(const QByteArray& text);

} // namespace tavora::xdbtool
