// Records look-ups of "w<N>" from N = FIRST on into the notebook FILE, for ever, printing each N
// once it is confirmed; whoever started it ends it.
#include "notebook/WordNotebook.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: notebook_writer FILE FIRST\n");
        return 2;
    }
    tavora::WordNotebook notebook;
    if (const std::optional<QString> problem = notebook.Open(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 1;
    }
    for (qint64 n = QByteArray(argv[2]).toLongLong();; ++n) {
        const QString word = QStringLiteral("w%1").arg(n);
        const tavora::MetSentence sentence{QStringLiteral("film.mpg12345"), n * 1000,
                                           n * 1000 + 900, QStringLiteral("Say ") + word,
                                           QStringLiteral("說")};
        if (const std::optional<QString> failure =
                notebook.RecordLookup({word, word, QStringLiteral("n. 字"), {}, sentence})) {
            std::fprintf(stderr, "%s\n", qPrintable(*failure));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}
