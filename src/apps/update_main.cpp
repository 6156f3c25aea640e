/*
 * Shows one form, built from the executable's directory and the current directory, runs it until
 * it closes and then returns 0.
 */
#include "platform/Application.h"
#include "platform/UnusableSettings.h"
#include "update/UMain.h"

#include <QDir>

int main(int argc, char* argv[]) {
    tavora::TApplication app(argc, argv);
    tavora::update::TForm1 form(QCoreApplication::applicationDirPath(), QDir::currentPath());
    app.setApplicationName(form.windowTitle());
    tavora::ReportUnusableSettings(form.windowTitle());
    form.exec();
    return 0;
}
