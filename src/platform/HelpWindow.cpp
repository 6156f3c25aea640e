/*
 * Turns a help file name and a context number into an HTML page on disk and shows it in a single
 * shared browser window. ShowHelp fetches that window, and ShowContext asks PageFor for the page,
 * writing a short notice in its place when there is none.
 */
#include "platform/HelpWindow.h"

#include "platform/CloseKeys.h"
#include "platform/ProgramDir.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace tavora {

HelpWindow::HelpWindow() {
    resize(640, 520);
    setOpenExternalLinks(true);
    // Help stays open beside the programs but must not keep one running after its main window
    // has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    CloseOnKeys(this, {QKeySequence(Qt::Key_Escape), QKeySequence::Close});
}

HelpWindow* HelpWindow::Instance() {
    // The QPointer turns null when the window is deleted, so a later call makes a new window.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        // The window has no parent to delete it, so the end of the program does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return window;
}

QString HelpWindow::PageFor(const QString& helpFile, int context) {
    // Only the base name counts: "x/Tavora.hlp" at context 12 tries help/Tavora/12.html, then
    // help/Tavora/index.html.
    const QString folder =
        ProgramDir() + QStringLiteral("help/") + QFileInfo(helpFile).completeBaseName() + '/';
    for (const QString& page :
         {QString::number(context) + QStringLiteral(".html"), QStringLiteral("index.html")}) {
        if (QFileInfo(folder + page).isFile())
            return folder + page;
    }
    return {};
}

void HelpWindow::ShowContext(const QString& helpFile, int context) {
    const QString title = QFileInfo(helpFile).completeBaseName();
    setWindowTitle(title + QStringLiteral(" 說明"));
    const QString page = PageFor(helpFile, context);
    if (page.isEmpty()) {
        clearHistory();
        setHtml(QStringLiteral("<p>找不到「%1」的說明內容（主題 %2）。</p>")
                    .arg(title.toHtmlEscaped(), QString::number(context)));
    } else {
        setSource(QUrl::fromLocalFile(page));
    }
    // The first time beside the window that asked, so that it covers none of its controls.
    if (QWidget* asking = QApplication::activeWindow(); !isVisible() && asking && asking != this)
        PlaceBeside(*this, asking->frameGeometry());
    show();
    raise();
    activateWindow();
}

void ShowHelp(const QString& helpFile, int context) {
    HelpWindow::Instance()->ShowContext(helpFile, context);
}

} // namespace tavora
