/*
 * Checks the table of keyboard shortcuts: a key with its modifiers gives a command, and a second
 * function tells whether that command is one of the playback controls. The playback keys here need
 * Ctrl, with Shift added to go to the first or last position, while the function keys work without
 * Ctrl. Other combinations give None, which is not a control command.
 */
#include "core/ConsoleKit.h"

#include <gtest/gtest.h>

using namespace tavora;

namespace {

TEST(ConsoleKeysTest, KeysOfBothConsoles) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        ConsoleKey command;
        bool control;
    } cases[] = {
        {Qt::Key_Left, ctrlShift, ConsoleKey::First, true},
        {Qt::Key_Right, ctrlShift, ConsoleKey::Last, true},
        {Qt::Key_Left, ctrl, ConsoleKey::Back, true},
        {Qt::Key_Right, ctrl, ConsoleKey::Forward, true},
        {Qt::Key_R, ctrl, ConsoleKey::Play, true},
        {Qt::Key_P, ctrl, ConsoleKey::Pause, true},
        {Qt::Key_S, ctrl, ConsoleKey::Stop, true},
        {Qt::Key_F8, Qt::NoModifier, ConsoleKey::AddFavourite, false},
        {Qt::Key_F9, Qt::ShiftModifier, ConsoleKey::Favourites, false},
        {Qt::Key_F10, Qt::NoModifier, ConsoleKey::Capture, false},
        {Qt::Key_F11, Qt::NoModifier, ConsoleKey::PlayWindow, false},
        // Without Ctrl the letters and arrows belong to the focused control, with Ctrl the
        // function keys do.
        {Qt::Key_R, Qt::NoModifier, ConsoleKey::None, false},
        {Qt::Key_Left, Qt::NoModifier, ConsoleKey::None, false},
        {Qt::Key_Left, Qt::ShiftModifier, ConsoleKey::None, false},
        {Qt::Key_F8, ctrl, ConsoleKey::None, false},
        {Qt::Key_A, ctrl, ConsoleKey::None, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConsoleKeyOf(c.key, c.modifiers), c.command) << c.key;
        // Asks about the expected command, not the one returned above, so a wrong key mapping
        // doesn't fail this check as well.
        EXPECT_EQ(IsControlCommand(c.command), c.control) << c.key;
    }
}

} // namespace
