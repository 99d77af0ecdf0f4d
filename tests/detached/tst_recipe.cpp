// The recipe menu: the presets in memory follow their files when it is built and
// when it is left, and its tiles and bands open the whipping and cutting chooser.

#include "clickablelabel.h"
#include "defaultsettings.h"
#include "modalwatch.h"
#include "recipe.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QPointer>
#include <QtTest>
#include <memory>

class TestRecipe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void presetsFollowTheirFiles();
    void tilesAndBandsOpenTheChooser_data();
    void tilesAndBandsOpenTheChooser();

private:
    Recipe *open();
    std::unique_ptr<TestRoot> root;
};

void TestRecipe::initTestCase()
{
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/recipes");
}

void TestRecipe::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
}

Recipe *TestRecipe::open()
{
    auto *menu = new Recipe(nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    return menu;
}

void TestRecipe::presetsFollowTheirFiles()
{
    // The factory values of the presets without a file.
    initMillingDefaultSettings();
    initWhippingDefaultSettings();
    const QByteArray factoryHard = dodavadida_hard->toFileBytes();

    // A stored whipping preset, and edits in memory that are not stored.
    whipping_soft->setPortionDimension(6);
    whipping_soft->setEmulsionSteps(20, 4, 5, 127, 10, 0);
    QVERIFY(whipping_soft->Save(""));
    const QByteArray storedSoft = whipping_soft->toFileBytes();
    whipping_soft->setEmulsionSteps(90, 1, 1, 0, 0, 0);
    dodavadida_hard->setMillingSteps(7, 7);

    QPointer<Recipe> menu = open();
    QCOMPARE(whipping_soft->toFileBytes(), storedSoft);
    QCOMPARE(dodavadida_hard->toFileBytes(), factoryHard);

    // Rewritten while the menu is open (as a set-up screen reached from it
    // would), the preset is in memory after home.
    WorkSettings rewritten;
    rewritten.filename = "whipping_soft";
    rewritten.setPortionDimension(6);
    rewritten.setEmulsionSteps(40, 2, 3, 15, 10, 0);
    QVERIFY(rewritten.Save(""));
    dodavadida_hard->setMillingSteps(7, 7);
    QVERIFY(whipping_soft->toFileBytes() != rewritten.toFileBytes());
    clickChild(menu, "pushButton_4");
    QCOMPARE(whipping_soft->toFileBytes(), rewritten.toFileBytes());
    QCOMPARE(dodavadida_hard->toFileBytes(), factoryHard);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(menu.isNull());
}

void TestRecipe::tilesAndBandsOpenTheChooser_data()
{
    QTest::addColumn<QString>("widget");
    QTest::newRow("ADD NEW tile") << "label_2";
    QTest::newRow("ADD NEW band") << "label_10";
    QTest::newRow("MEMORY tile") << "label_3";
    QTest::newRow("MEMORY band") << "label_12";
}

void TestRecipe::tilesAndBandsOpenTheChooser()
{
    QFETCH(QString, widget);
    Recipe *menu = open();
    QCOMPARE(menu->findChild<ClickableLabel *>("label_10")->text(), QString("ADD NEW"));
    QCOMPARE(menu->findChild<QLabel *>("label")->text(), QString("RECIPE"));
    clickChild(menu, widget.toLatin1().constData());
    const QList<QWidget *> choosers = visibleWindowsOf("SelectFunction");
    QCOMPARE(choosers.size(), 1);
    QVERIFY(choosers.first()->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(menu->isVisible());
}

QTEST_MAIN(TestRecipe)
#include "tst_recipe.moc"
