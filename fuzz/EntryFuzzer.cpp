// A dictionary entry of any bytes: split into senses, expanded and laid out in a text field at
// several widths, then dropped (the field must let go of the freed text).
#include "FuzzSupport.h"
#include "dictionary/DictField.h"
#include "dictionary/EntryText.h"
#include "study/MLField.h"

#include <QApplication>

using namespace tavora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::Parts(fuzz::Bytes(data, size), 2);
    const QByteArray& entry = parts[0];
    const std::string_view text(entry.constData(), static_cast<size_t>(entry.size()));
    const std::vector<EntrySense> senses = EntrySenses(text);
    for (const EntrySense& sense : senses) {
        for (const std::string_view piece : {sense.Label, sense.Phonetic, sense.Meaning})
            fuzz::Require(piece.data() >= text.data() &&
                          piece.data() + piece.size() <= text.data() + text.size());
    }

    TMLField field;
    field.resize(300, 200);
    {
        TDictField dictField;
        dictField.Show(field, entry, parts[1]);
        fuzz::Require(dictField.SenseCount() == static_cast<int>(senses.size()));
        for (const int width : {1, 40, 2000}) {
            field.resize(width, 200);
            dictField.Layout(field);
        }
    }
    fuzz::Require(field.RunCount() == 0);
    return 0;
}
