#pragma once

#include "core/PlayWindowHost.h"

#include <QWidget>

namespace tavora::test {

// Stands where a console stands for a play window under test, and asks nothing back.
class QuietHost : public PlayWindowHost {
public:
    QWidget* ConsoleWindow() override { return &console; }
    void ShowConsole() override {}
    void FilmMouseDown(Qt::MouseButton, const QPoint&) override {}
    void AddFavourite() override {}
    void OrganiseFavourites() override {}
    void Capture() override {}
    void ShowHint(const QString&) override {}

    QWidget console;
};

} // namespace tavora::test
