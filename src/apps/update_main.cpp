#include "update/UMain.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tavora::update::TForm1 form(QCoreApplication::applicationDirPath(), QDir::currentPath());
    form.exec();
    return 0;
}
