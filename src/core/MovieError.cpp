#include "core/MovieError.h"

namespace tavora {

QString MovieErrorMessage(int code, const QString& description) {
    QString message = QString::number(code) + ", " + description;
    if (code == OpenErrorCode) {
        const QString indent(14, ' ');
        message += "\n\n此問題可能是: \n" + indent + "1.此檔案的檔案格式並不正確\n" + indent +
                   "2.你的光碟機並不支援 Video CD 格式\n" + indent +
                   "3.你的光碟機驅動程式太舊, 請更換新版的驅動程式";
    }
    return message;
}

} // namespace tavora
