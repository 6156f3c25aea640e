#include "dictionary/DictionaryLibrary.h"

#include "dictionary/DictionaryLog.h"

#include <QFile>
#include <QMessageBox>
#include <dlfcn.h>

namespace tavora {
namespace {

constexpr const char* kWarningTitle = "Warning";

template <typename Function> bool LookUp(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

} // namespace

void DictionaryLibrary::ShowErrorBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
}

DictionaryLibrary::~DictionaryLibrary() {
    Release();
}

bool DictionaryLibrary::Bind(const ErrorBox& errorBox, const QString& fileName) {
    Release();
    handle_ = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    const char* failure = nullptr;
    if (!handle_) {
        failure = "Cannot load DICxx.DLL";
        qCWarning(lcDictionary) << "cannot load" << fileName << dlerror();
    } else if (!LookUp(handle_, "CDBCmd", cdbCmd_))
        failure = "GetProc:CDBCmd error";
    else if (!LookUp(handle_, "GetDBStr", getDBStr_))
        failure = "GetProc:GetDBStr error";
    else if (!LookUp(handle_, "GetDBLong", getDBLong_))
        failure = "GetProc:GetDBLong error";
    else if (!LookUp(handle_, "CDBCmdLong", cdbCmdLong_))
        failure = "GetProc:CDBCmdLong";
    else if (!LookUp(handle_, "EZWaveCmd", ezWaveCmd_))
        failure = "GetProc:EZWaveCmd";
    if (!failure)
        return true;
    Release();
    if (errorBox)
        errorBox(QString::fromLatin1(kWarningTitle), QString::fromLatin1(failure));
    return false;
}

void DictionaryLibrary::Release() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
    cdbCmd_ = nullptr;
    getDBStr_ = nullptr;
    getDBLong_ = nullptr;
    cdbCmdLong_ = nullptr;
    ezWaveCmd_ = nullptr;
}

int32_t DictionaryLibrary::CDBCmd(int code, const char* arg) const {
    return cdbCmd_ ? cdbCmd_(static_cast<uint16_t>(code), arg) : -1;
}

const char* DictionaryLibrary::GetDBStr(int code, int32_t arg) const {
    return getDBStr_ ? getDBStr_(static_cast<uint16_t>(code), arg) : nullptr;
}

int32_t DictionaryLibrary::GetDBLong(int code, int32_t arg) const {
    return getDBLong_ ? getDBLong_(static_cast<uint16_t>(code), arg) : -1;
}

int32_t DictionaryLibrary::CDBCmdLong(int code, int32_t arg) const {
    return cdbCmdLong_ ? cdbCmdLong_(static_cast<uint16_t>(code), arg) : -1;
}

int32_t DictionaryLibrary::EZWaveCmd(int code, int32_t mode, const char* name) const {
    return ezWaveCmd_ ? ezWaveCmd_(static_cast<uint16_t>(code), mode, name) : -1;
}

} // namespace tavora
