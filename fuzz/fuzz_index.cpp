// The recipe index reader: both halves, and a load through the index files.
#include "fuzzcommon.h"
#include "recipeelementlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    for (bool factory : {false, true}) {
        RecipeElementList::Half half;
        if (!RecipeElementList::halfFromBytes(bytes, factory, &half))
            continue;
        // What was accepted writes back to a form that reads the same.
        RecipeElementList::Half again;
        const QByteArray written = RecipeElementList::halfToBytes(half);
        fuzzCheck(RecipeElementList::halfFromBytes(written, factory, &again), "written index not readable");
        // (compared by content: a hash has no order of its own in the stream)
        fuzzCheck(again.lastCode == half.lastCode && again.updateList == half.updateList
                      && again.updateListReverse == half.updateListReverse
                      && again.userUpdateList == half.userUpdateList && again.recipeNameList == half.recipeNameList
                      && again.recipeNameListReverse == half.recipeNameListReverse
                      && again.deleteList == half.deleteList && again.deleteListReverse == half.deleteListReverse,
                  "index changed on a round trip");
    }

    fuzzPutFile("/home/root/recipes/milling/recipes.list", bytes);
    RecipeElementList l("milling");
    l.Load();
    // A new user id never collides with a stored one.
    const QString id = l.generateId(QString("fuzz new name \x01"), false, QString("fuzz"));
    // (empty only when the stored counter has no id left)
    if (!id.isEmpty()) {
        fuzzCheck(id.toUInt() > 9999, "bad new user id");
        fuzzCheck(l.getRecipeName(id.toUInt()) == QString("fuzz new name \x01"), "new id reused");
    }
    l.getAllUpdateRecipe(0);
    l.getAllDeleteRecipe(0);
    l.getLastUpdate();
    return 0;
}
