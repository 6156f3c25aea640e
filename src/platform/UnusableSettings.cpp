/*
 * Opens the default registry just to learn whether its file works, and turns a failure into the
 * text of a warning box; a usable file yields neither.
 */
#include "platform/UnusableSettings.h"

#include "platform/Registry.h"

#include <QDir>
#include <QMessageBox>

namespace tavora {

std::optional<QString> UnusableSettingsMessage() {
    const Registry registry;
    if (registry.IsUsable())
        return std::nullopt;
    return QStringLiteral("設定檔 \"%1\" 無法使用 (%2)。\n\n"
                          "本次執行不讀取也不保存任何設定, 所以看不到您加入的影片和其他設定; "
                          "檔案本身沒有被更改。\n\n"
                          "若要重新開始, 請關閉程式, 將這個檔案移到別處 (或改名), 再啟動程式。")
        .arg(QDir::toNativeSeparators(registry.FileName()), registry.Problem());
}

// The null parent lets the box appear before any window exists.
void ReportUnusableSettings(const QString& title) {
    if (const auto message = UnusableSettingsMessage())
        QMessageBox::warning(nullptr, title, *message);
}

} // namespace tavora
