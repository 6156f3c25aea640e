#pragma once

#include <QString>
#include <QTextBrowser>

namespace tavora {

// The help system: HTML pages per help context, shown in one reused window that does not block.
// The help file "<ProgramDir>/Tavora.hlp" stands for the folder "<ProgramDir>/help/Tavora/", whose
// page "<context>.html" answers the context ("index.html" when the context has no page of its own).
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // The one help window, made at the first call.
    static HelpWindow* Instance();

    void ShowContext(const QString& helpFile, int context);

    // The page that answers the context, or empty when the help folder has none.
    static QString PageFor(const QString& helpFile, int context);

private:
    HelpWindow();
};

// Opens the help file at the context, as the programs' help commands do.
void ShowHelp(const QString& helpFile, int context);

} // namespace tavora
