#pragma once

namespace tavora {

class TfrmConsole;

// The console's three layouts, kept in the registry between runs, and the placing of its rows.
class Layout {
public:
    enum Kind { Basic = 0, Standard = 1, Advanced = 2 };

    // Value "Panel" of the settings key; 1 when the key or the value is missing or unreadable.
    // studyFeatures becomes classroomMode when the key exists and false otherwise.
    static int ReadPanel(bool classroomMode, bool& studyFeatures);
    // Writes "Panel", creating the settings key when needed; failures are ignored.
    static void WritePanel(int kind);

    // Shows and places the controls of the layout in the two button rows, the info panel as the
    // layout wants it, then fits the console.
    static void Arrange(TfrmConsole& console, Kind kind);
    // Client height from the rows; the position bar fills its row to 5 pixels from the right.
    static void FitConsole(TfrmConsole& console);
    // Stacks the rows over the console's width.
    static void PlaceRows(TfrmConsole& console);
};

} // namespace tavora
