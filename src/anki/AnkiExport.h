#pragma once

#include "anki/AnkiCard.h"
#include "anki/AnkiConnect.h"
#include "anki/CardSources.h"

#include <QList>
#include <QString>

class QWidget;

namespace tavora {

class TWordHistory;

// Makes flash cards of words for the learner: asks whether to send them to the running Anki
// ("送到 Anki") or to save an Anki package file, cuts the sentences' sound and pictures with a
// progress dialog, and tells what was made and what could not be. When Anki does not answer the
// learner may save the package instead.
class AnkiExport {
public:
    // The port is AnkiConnect's unless a test gives another.
    explicit AnkiExport(QWidget* parent, quint16 port = AnkiConnect::DefaultPort);

    void Run(const QList<AnkiCard>& cards);
    // The word history's words, their films found by the locator.
    void RunOnHistory(const TWordHistory& history, const FilmLocator& locate);

private:
    enum class Target { Anki, Package, None };
    Target AskTarget(int count) const;
    // Nothing when Anki does not answer and the learner wants no package either.
    Target CheckAnki(AnkiConnect& anki) const;
    QString AskPackagePath(const QString& deckName) const;
    void Tell(const QString& done, const QStringList& problems) const;

    QWidget* parent_;
    quint16 port_;
};

} // namespace tavora
