// The film selection's column of known words.
#include "core/Discovery.h"
#include "platform/Registry.h"
#include "study/SelFlim.h"

#include <QTest>
#include <QTreeWidget>

using namespace tavora;

namespace {

void Register(const QString& key, const QString& title) {
    Registry registry;
    QVERIFY(registry.OpenKey(FilmRegistryKey(key), true));
    registry.WriteString("Title", title);
}

QTreeWidgetItem* ItemTitled(const TfrmSelectFlim& selection, const QString& title) {
    const QList<QTreeWidgetItem*> found = selection.lstTitle->findItems(title, Qt::MatchExactly);
    return found.size() == 1 ? found.front() : nullptr;
}

} // namespace

class FilmSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Register("alpha.dat100", "Alpha");
        Register("beta.dat200", "Beta");
        Register("gamma.dat300", "Gamma");
    }

    // Each film gets its share as a whole percentage, a film with none a blank, once the
    // dialog is up: opening it asks for no figure yet.
    void showsEachFilmsShare() {
        QStringList asked;
        TfrmSelectFlim selection(nullptr, [&asked](const QString& key) -> std::optional<double> {
            asked << key;
            if (key == "alpha.dat100")
                return 0.873;
            if (key == "gamma.dat300")
                return 0.005;
            return std::nullopt;
        });
        QVERIFY(asked.isEmpty());
        QCOMPARE(selection.lstTitle->headerItem()->text(TfrmSelectFlim::FigureColumn),
                 QString("熟悉字"));
        QVERIFY(!selection.lstTitle->isColumnHidden(TfrmSelectFlim::FigureColumn));
        QTreeWidgetItem* alpha = ItemTitled(selection, "Alpha");
        QTreeWidgetItem* beta = ItemTitled(selection, "Beta");
        QTreeWidgetItem* gamma = ItemTitled(selection, "Gamma");
        QVERIFY(alpha && beta && gamma);
        QTRY_COMPARE(asked.size(), selection.lstTitle->topLevelItemCount());
        QCOMPARE(alpha->text(TfrmSelectFlim::FigureColumn), QString("87%"));
        QCOMPARE(beta->text(TfrmSelectFlim::FigureColumn), QString());
        QCOMPARE(gamma->text(TfrmSelectFlim::FigureColumn), QString("1%"));
        QVERIFY(asked.contains("beta.dat200"));
        // Each film is asked once.
        QTest::qWait(50);
        QCOMPARE(asked.size(), selection.lstTitle->topLevelItemCount());
        // The titles keep a column wide enough to be read beside the figures.
        QVERIFY(selection.lstTitle->columnWidth(0) > 200);
        QVERIFY(selection.lstTitle->columnWidth(0) +
                    selection.lstTitle->columnWidth(TfrmSelectFlim::FigureColumn) <=
                selection.lstTitle->viewport()->width());
    }

    void withoutAFigureThereIsNoColumn() {
        TfrmSelectFlim selection;
        QCOMPARE(selection.lstTitle->columnCount(), 2);
        QVERIFY(ItemTitled(selection, "Alpha"));
    }
};

QTEST_MAIN(FilmSelectionTest)
#include "FilmSelectionTest.moc"
