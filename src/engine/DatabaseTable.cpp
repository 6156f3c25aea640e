/*
 * Hands out the lowest free slot as a handle and keeps track of the current database, which bare
 * codes refer to. Opening makes a database current, Resolve can do so too, and closing the current
 * one leaves none.
 */
#include "engine/DatabaseTable.h"

namespace tavora::xdb {

int32_t DatabaseTable::Open(const std::string& path) {
    for (int handle = 0; handle < kMaxDatabases; ++handle) {
        if (databases_[handle])
            continue;
        databases_[handle] = XdbDatabase::Open(path);
        if (!databases_[handle])
            return -1;
        current_ = handle;
        return handle;
    }
    return -1;
}

void DatabaseTable::Close(int32_t handle) {
    if (handle < 0 || handle >= kMaxDatabases)
        return;
    databases_[handle].reset();
    if (current_ == handle)
        current_ = -1;
}

XdbDatabase* DatabaseTable::FindByPath(const std::string& path) {
    // current_ is either -1 or an open slot, because Close resets it, so the pointer needs no test
    // here.
    if (current_ >= 0 && databases_[current_]->Path() == path)
        return databases_[current_].get();
    // When one path is open twice, the highest handle wins.
    for (auto it = databases_.rbegin(); it != databases_.rend(); ++it) {
        if (*it && (*it)->Path() == path)
            return it->get();
    }
    return nullptr;
}

DatabaseTable::Target DatabaseTable::Resolve(uint16_t code, bool positions) {
    Target target;
    target.command = code % kBaseStep;
    // Code 2108 gives command 108 on handle 1, while 108 alone means the current database.
    target.handle = code < kBaseStep ? current_ : code / kBaseStep - 1;
    if (target.handle < 0 || target.handle >= kMaxDatabases || !databases_[target.handle])
        return target;
    if (positions)
        current_ = target.handle;
    target.database = databases_[target.handle].get();
    return target;
}

} // namespace tavora::xdb
