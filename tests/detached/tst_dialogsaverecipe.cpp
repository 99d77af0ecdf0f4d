// The save-recipe dialog over the real stores: what each kind of record ends as
// in its files and index, the names refused (empty, a factory recipe's), the
// same-name warning, and cancel leaving the record as it was.

#include "dialogsaverecipe.h"
#include "modalwatch.h"
#include "recipeelementlist.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>
#include <memory>

namespace
{

// The four kinds of active record the dialog is tried on: Preset points `actual` at the shared
// preset record with no path, while the other three all reuse the shared add_new record, told
// apart by path, filename and the defaultRecipe flag set in prepare.
enum Kind { Preset, StoredRecipe, FactoryRecipe, NewRecipe };

// What the operator saw of one run of the dialog.
struct Run {
    // The dialog's own label text, which differs by kind (see the data rows).
    QString message;
    // Whether the name line edit was visible; for a preset it stays hidden.
    bool nameField = false;
    // Whether the tap area label_2 was visible; clicking it is what opens the on-screen keyboard.
    bool tapArea = false;
    // Line edit text as the dialog opened: the stored name, or a prompt for factory and new
    // records.
    QString fieldBefore;
    // Line edit text after the keyboard (if any) has closed, so it shows what typing left in the
    // field.
    QString fieldAfter;
    // Label of every ErrorMessage in the order shown, so a refusal followed by a warning would
    // show as two entries.
    QStringList errors;
    // True when the dialog was still visible after save was pressed, which is how a refused name
    // shows up here.
    bool openAfterSave = false;
    // Set only by a DialogMessage whose text is the exact success sentence; any other message
    // leaves it false.
    bool confirmed = false;
};

} // namespace

// Needed so Kind can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestDialogSaveRecipe : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachKindEndsInItsFiles_data();
    void eachKindEndsInItsFiles();
    void refusedNamesKeepTheDialogOpen_data();
    void refusedNamesKeepTheDialogOpen();
    void typedFactoryNameIsRefusedWithoutWarning();
    void cancelPutsTheRecordBack();

private:
    // Makes `kind` the active record, edited in memory.
    void prepare(Kind kind);
    // Runs the dialog: types `typed` unless it is null, then saves (or cancels);
    // a dialog still open after save is cancelled.
    Run run(const QString &typed, bool cancel = false);

    // Recreated in every init, so each test starts from a tree that holds only what init writes.
    std::unique_ptr<TestRoot> root;
    // Bytes of the factory cutting recipe as written in init; tests compare the file to them to
    // show that no save touched it.
    QByteArray factoryFile;
};

void TestDialogSaveRecipe::init()
{
    // the old root goes first: its end clears the target root
    root.reset();
    // With the old root already gone, this one starts from an empty tree.
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/recipes");
    initRecipeIndexes();
    // Reset so a test can see that the dialog itself set it to true on a successful save.
    SubWindowReturnStatus = false;

    WorkSettings pesto;
    pesto.path = "milling";
    pesto.filename = "Pesto";
    // Saving with a name as filename gives the record an id: the first user recipe gets "10000",
    // which the StoredRecipe case later loads.
    QVERIFY(pesto.Save(""));
    QCOMPARE(pesto.filename, QString("10000"));
    for (const char *path : {"milling", "cutting"}) {
        RecipeElementList *index = recipeIndexOf(path);
        // One factory entry per index, Bolognese in milling and Carpaccio in cutting; the tests
        // expect each to get id "1".
        QVERIFY(index->insertNewElementDefault(path == QString("milling") ? "Bolognese" : "Carpaccio", "factory"));
        QVERIFY(index->SaveDefault());
    }
    WorkSettings factory;
    factory.setPortionDimension(4);
    factoryFile = factory.toFileBytes();
    // Only the cutting factory recipe gets a file, under its id with the .default.seq suffix,
    // which is what the FactoryRecipe case loads.
    QVERIFY(root->write("/home/root/recipes/cutting/1.default.seq", factoryFile));
}

void TestDialogSaveRecipe::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
    // add_new is shared by every test and prepare only sets its name for some kinds, so a name
    // left over could show in the next dialog.
    add_new->displayName.clear();
}

// Sets the global `actual` that the dialog saves, then edits it in memory so its bytes differ from
// any file on disk.
void TestDialogSaveRecipe::prepare(Kind kind)
{
    switch (kind) {
    case Preset:
        // Presets have no path; the expected file is built from the filename as
        // milling_soft_default.seq under the recipes folder.
        actual = dodavadida_soft;
        actual->filename = "milling_soft";
        actual->path.clear();
        break;
    case StoredRecipe:
        actual = add_new;
        actual->path = "milling";
        actual->filename = "10000";
        actual->displayName = "Pesto";
        actual->defaultRecipe = false;
        // Reads the Pesto recipe saved in init, by its id "10000" in milling.
        QVERIFY(actual->Load(""));
        break;
    case FactoryRecipe:
        actual = add_new;
        actual->path = "cutting";
        actual->filename = "1";
        actual->displayName = "Carpaccio";
        actual->defaultRecipe = true;
        // defaultRecipe must be set before Load so that the factory file 1.default.seq is read.
        QVERIFY(actual->Load(""));
        break;
    case NewRecipe:
        actual = add_new;
        // A new recipe has nothing on disk: no filename and no display name, only a path.
        actual->resetSettings();
        actual->path = "whipping";
        actual->filename.clear();
        actual->displayName.clear();
        actual->defaultRecipe = false;
        break;
    }
    // Applied after Load so the save writes these edits; step 0 becomes pause 30, cut 4, immersion
    // 5, pressure type 127, intensity 10.
    actual->setMillingSteps(5, 6);
    actual->setEmulsionSteps(30, 4, 5, 127, 10, 0);
}

// Every ModalWatch stays active until the function returns, so the modals opened from inside the
// dialog (keyboard, errors, success) are all answered while DisplaySaveRecipe blocks.
Run TestDialogSaveRecipe::run(const QString &typed, bool cancel)
{
    Run r;
    // typed is captured by value; its text replaces the keyboard's text and the keyboard is
    // confirmed with pushButton_5.
    ModalWatch keyboard("DisplayKeyboard", [typed](QWidget *k) {
        k->findChild<QTextEdit *>("textEdit")->setPlainText(typed);
        clickChild(k, "pushButton_5");
    });
    // Each error is recorded and dismissed, so a refusal never stalls the test.
    ModalWatch errors("ErrorMessage", [&r](QWidget *d) {
        r.errors << d->findChild<QLabel *>("label")->text();
        clickChild(d, "pushButton_4");
    });
    ModalWatch success("DialogMessage", [&r](QWidget *d) {
        r.confirmed = d->findChild<QLabel *>("label")->text() == "Salvataggio eseguito con successo.";
        clickChild(d, "pushButton_4");
    });
    // Order matters: the field is read before and after the tap, then save or cancel is pressed,
    // and only then is visibility checked.
    ModalWatch dialog("DialogSaveRecipe", [&](QWidget *d) {
        auto *field = d->findChild<QLineEdit *>("lineEdit");
        r.message = d->findChild<QLabel *>("label")->text();
        r.nameField = field->isVisible();
        r.tapArea = d->findChild<QWidget *>("label_2")->isVisible();
        r.fieldBefore = field->text();
        // A null string means no typing at all; an empty but non-null string would still open the
        // keyboard.
        if (!typed.isNull())
            clickChild(d, "label_2");
        r.fieldAfter = field->text();
        clickChild(d, cancel ? "pushButton_3" : "pushButton_4");
        // A dialog still open after save must be cancelled here, otherwise DisplaySaveRecipe would
        // never return.
        r.openAfterSave = !cancel && d->isVisible();
        if (r.openAfterSave)
            clickChild(d, "pushButton_3");
    });
    DisplaySaveRecipe();
    // QVERIFY returns void, so it runs inside a lambda to be usable in a function that returns a
    // Run.
    [&] { QVERIFY(dialog.seen()); }();
    return r;
}

void TestDialogSaveRecipe::eachKindEndsInItsFiles_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fieldBefore");
    QTest::addColumn<QString>("fieldAfter");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("filenameAfter");
    QTest::addColumn<QString>("pathAfter");

    // A preset shows no name field; it is overwritten in place under the recipes root with the
    // _default suffix.
    QTest::newRow("preset") << Preset << QString() << "Override default setting."
                            << ""
                            << "" << false << "/home/root/recipes/milling_soft_default.seq"
                            << "milling_soft"
                            << "";
    QTest::newRow("stored recipe, name kept")
        << StoredRecipe << QString() << "Override custom recipe or save as new recipe."
        << "Pesto"
        << "Pesto" << false << "/home/root/recipes/milling/10000.seq"
        << "10000"
        << "milling";
    // Retyping the record's own name gives one same-name warning but still overwrites the same id.
    QTest::newRow("stored recipe, same name typed") << StoredRecipe << "Pesto"
                                                    << "Override custom recipe or save as new recipe."
                                                    << "Pesto"
                                                    << "Pesto" << true << "/home/root/recipes/milling/10000.seq"
                                                    << "10000"
                                                    << "milling";
    // A factory recipe can only be saved as a new user recipe; it gets id 10000 because no user
    // recipe exists yet in cutting.
    QTest::newRow("factory recipe, new name typed")
        << FactoryRecipe << "Carpaccio fine"
        << "Save as new recipe."
        << "Insert Name to Save as New"
        << "Carpaccio fine" << false << "/home/root/recipes/cutting/10000.seq"
        << "10000"
        << "cutting";
    // The whipping folder holds no recipe, so the first id there is also 10000.
    QTest::newRow("new recipe, named") << NewRecipe << "Chantilly"
                                       << "Save recipe."
                                       << "Insert Name"
                                       << "Chantilly" << false << "/home/root/recipes/whipping/10000.seq"
                                       << "10000"
                                       << "whipping";
}

void TestDialogSaveRecipe::eachKindEndsInItsFiles()
{
    QFETCH(Kind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, fieldBefore);
    QFETCH(QString, fieldAfter);
    QFETCH(bool, warned);
    QFETCH(QString, file);
    QFETCH(QString, filenameAfter);
    QFETCH(QString, pathAfter);
    prepare(kind);
    const Run r = run(typed);

    QCOMPARE(r.message, message);
    QCOMPARE(r.nameField, kind != Preset);
    QCOMPARE(r.tapArea, kind != Preset);
    // The field is hidden for a preset, so its text is not compared then.
    if (kind != Preset) {
        QCOMPARE(r.fieldBefore, fieldBefore);
        QCOMPARE(r.fieldAfter, fieldAfter);
    }
    QCOMPARE(r.errors.size(), warned ? 1 : 0);
    if (warned)
        QVERIFY(r.errors.first().startsWith("Warning there is a recipe with the same name."));
    QVERIFY(!r.openAfterSave);
    QVERIFY(r.confirmed);
    QCOMPARE(SubWindowReturnStatus, true);

    // The saved file must equal the record as it is in memory after the save.
    QCOMPARE(root->read(file), actual->toFileBytes());
    QCOMPARE(actual->filename, filenameAfter);
    QCOMPARE(actual->path, pathAfter);
    if (kind != Preset) {
        RecipeElementList *index = recipeIndexOf(pathAfter);
        // Only the stored-recipe row has a null typed value here, so the index must still give its
        // old name, Pesto.
        QCOMPARE(index->getRecipeName(filenameAfter), typed.isNull() ? QString("Pesto") : typed);
        QVERIFY(actual->Load(""));
    }
    // the factory recipe and the stored one stay where they were
    QCOMPARE(root->read("/home/root/recipes/cutting/1.default.seq"), factoryFile);
    // Saving from the factory record writes a new user file and never a plain 1.seq beside the
    // factory one.
    QVERIFY(!root->exists("/home/root/recipes/cutting/1.seq"));
    QCOMPARE(recipesCuttingList->getId("Carpaccio"), QString("1"));
    QCOMPARE(recipesMillingList->getId("Pesto"), QString("10000"));
    // Exactly Bolognese and Pesto: overwriting Pesto adds no second entry to the index.
    QCOMPARE(recipesMillingList->getRecipesNameList().size(), 2);
}

void TestDialogSaveRecipe::refusedNamesKeepTheDialogOpen_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("new recipe without a name")
        << NewRecipe << "Il nome della ricetta deve essere di almeno un carattere";
    // Saving a factory recipe without typing keeps its own name, which is refused with the prompt
    // text as the error.
    QTest::newRow("factory recipe under its own name") << FactoryRecipe << "Insert Name to Save as New";
}

void TestDialogSaveRecipe::refusedNamesKeepTheDialogOpen()
{
    QFETCH(Kind, kind);
    QFETCH(QString, error);
    prepare(kind);
    const QString filename = actual->filename;
    const QString path = actual->path;
    // Nothing is typed; run presses save, sees the refusal, then cancels the dialog.
    const Run r = run(QString());
    QCOMPARE(r.errors, QStringList{error});
    QVERIFY(r.openAfterSave);
    QVERIFY(!r.confirmed);
    // nothing was written, and the record is as it was after the closing cancel
    QCOMPARE(QDir(root->path("/home/root/recipes/" + path)).entryList({"*.seq"}, QDir::Files),
             kind == FactoryRecipe ? QStringList{"1.default.seq"} : QStringList());
    QCOMPARE(actual->filename, filename);
    QCOMPARE(actual->path, path);
    // The cancel also restores the defaultRecipe flag, not only the filename and path.
    QCOMPARE(actual->defaultRecipe, kind == FactoryRecipe);
    QVERIFY(!recipesCuttingList->contains(10000u));
}

void TestDialogSaveRecipe::typedFactoryNameIsRefusedWithoutWarning()
{
    prepare(StoredRecipe);
    // Bolognese is the milling factory recipe's name, so typing it is refused with an error and
    // not just warned about.
    const Run r = run("Bolognese");
    QCOMPARE(r.errors, QStringList{"Insert Name to Save as New"});
    // After that refusal the field returns to the record's own name, Pesto.
    QCOMPARE(r.fieldAfter, QString("Pesto"));
    // the recipe is saved under its own name
    QVERIFY(r.confirmed);
    QCOMPARE(actual->filename, QString("10000"));
    QCOMPARE(root->read("/home/root/recipes/milling/10000.seq"), actual->toFileBytes());
    QVERIFY(!root->exists("/home/root/recipes/milling/1.seq"));
    // The factory entry keeps its id; it is not replaced by the user recipe.
    QCOMPARE(recipesMillingList->getId("Bolognese"), QString("1"));
}

void TestDialogSaveRecipe::cancelPutsTheRecordBack()
{
    prepare(StoredRecipe);
    const QByteArray stored = root->read("/home/root/recipes/milling/10000.seq");
    const Run r = run("Pesto nuovo", true);
    // The typed name reached the field before cancel was pressed.
    QCOMPARE(r.fieldAfter, QString("Pesto nuovo"));
    QCOMPARE(SubWindowReturnStatus, false);
    QCOMPARE(actual->filename, QString("10000"));
    QCOMPARE(actual->path, QString("milling"));
    QCOMPARE(root->read("/home/root/recipes/milling/10000.seq"), stored);
    QVERIFY(!recipesMillingList->contains(QString("Pesto nuovo")));
    // the record can be read and deleted again
    QVERIFY(actual->Load(""));
    QVERIFY(actual->Delete(""));
    QVERIFY(!root->exists("/home/root/recipes/milling/10000.seq"));
}

QTEST_MAIN(TestDialogSaveRecipe)
#include "tst_dialogsaverecipe.moc"
