#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace tavora {

class DictionaryLibrary;

// A field of a database to look up by name when it opens.
struct EngineField {
    const char* Name;
    int32_t* Number;
};

// Opens the word database through the library, then its index, then looks up the fields' numbers.
// The first failure is shown ("Cannot open " + path, "Cannot open index", "Get field error!"),
// closes what was opened and gives -1; success gives the database's base code.
int32_t OpenEngineDatabase(const DictionaryLibrary& library, const QString& path,
                           const std::function<void(const QString& text)>& messageBox,
                           std::initializer_list<EngineField> fields);
// Closes the database of that base; nothing for a negative base.
void CloseEngineDatabase(const DictionaryLibrary& library, int32_t base);

} // namespace tavora
