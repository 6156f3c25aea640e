#include "dictionary/DictionaryPopups.h"

#include "dictionary/LookupHistory.h"
#include "dictionary/PopUp.h"

namespace tavora {

void CreateDictionaryPopups(QWidget* parent) {
    CreatePopUp(parent);
    CreateLookupHistory(parent);
}

} // namespace tavora
