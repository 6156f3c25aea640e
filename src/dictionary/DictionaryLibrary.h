#pragma once

#include "engine/Didiza32.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace tavora {

// The binding to the dictionary-engine library libDidiza32.so, loaded at start-up from beside the
// program (the classroom's Dictionary holds it). While it is not bound every call finds nothing:
// a negative number or a null text.
class DictionaryLibrary {
public:
    using ErrorBox = std::function<void(const QString& title, const QString& text)>;
    static constexpr const char* kFileName = "libDidiza32.so";

    // The box a failed binding is reported in.
    static void ShowErrorBox(const QString& title, const QString& text);

    DictionaryLibrary() = default;
    DictionaryLibrary(const DictionaryLibrary&) = delete;
    DictionaryLibrary& operator=(const DictionaryLibrary&) = delete;
    ~DictionaryLibrary();

    // Loads the library and looks up its five entry points in order. The first failure is shown
    // in a box titled "Warning" and leaves nothing bound.
    bool Bind(const ErrorBox& errorBox = ShowErrorBox, const QString& fileName = kFileName);
    void Release();
    bool IsBound() const { return handle_ != nullptr; }

    // Command codes are passed on as 16-bit values.
    int32_t CDBCmd(int code, const char* arg) const;
    const char* GetDBStr(int code, int32_t arg) const;
    int32_t GetDBLong(int code, int32_t arg) const;
    int32_t CDBCmdLong(int code, int32_t arg) const;
    int32_t EZWaveCmd(int code, int32_t mode, const char* name) const;

private:
    void* handle_ = nullptr;
    CDBCmdFunc cdbCmd_ = nullptr;
    GetDBStrFunc getDBStr_ = nullptr;
    GetDBLongFunc getDBLong_ = nullptr;
    CDBCmdLongFunc cdbCmdLong_ = nullptr;
    EZWaveCmdFunc ezWaveCmd_ = nullptr;
};

} // namespace tavora
