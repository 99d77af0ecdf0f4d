#ifndef GLASSELEMENT_H
#define GLASSELEMENT_H

// One glass of product: its code, type, dates, content left and the recipe to
// work it with, stored in /home/root/glasses/<code>.cont and journalled in
// the glass index (glassList).
//
// A code is at most 9 characters of letters, digits, '.', '_' and '-' whose
// second '.'-part is a number 1..999999; no other text ever reaches a path.
// Every operation takes the glass store's lock (GlassElementsList::storeMutex),
// so the GUI thread and the remote server's thread never overlap.

#include <QString>
#include <string>
#include <vector>

class GlassElement
{
public:
    GlassElement();

    QString getFullGlassCode();
    QString getGlassCode();
    QString getGlassType();
    quint32 getCreationDate();
    quint32 getDeadLineDate();
    quint32 getRecipeCode();
    quint8 getResidualContent();
    quint8 getRecipeType();

    bool setGlassCode(QString value);
    bool setGlassCode(char *value);
    bool setGlassCode(std::string value);
    bool setGlassType(QString value);
    bool setGlassType(char *value);
    bool setGlassType(std::string value);
    bool setCreationDate();
    bool setCreationDate(quint32 value);
    bool setDeadLineDate(quint32 value);
    bool initResidualContent();
    bool setRecipeCode(quint32 value);
    bool setRecipeType(quint8 value);
    // Takes a content of 3 up to a full glass and saves it; a content below 3
    // means the glass is used up and deletes it. False when the value is more
    // than the glass holds, or the save or deletion failed.
    bool setResidualContent(quint8 value);
    // Takes the used content off and saves; 2 units or fewer left delete the
    // glass. False when no glass is held, or the save or deletion failed.
    bool decreaseGlassContent(quint8 value);

    bool isLoad();
    quint32 getUpdate();
    void reset();
    std::vector<unsigned char> toByte();

    bool Save(QString user);
    bool Save(char *user);
    bool Save(std::string user);
    bool Delete(QString user);
    bool Delete(char *user);
    bool Delete(std::string user);
    bool Load();

    // Whether a text can be a glass code (and so name a glass file).
    static bool isValidGlassCode(const QString &code);

private:
    QString filePath() const;
    quint8 fullContent() const;

    QString glassCode;
    QString glassType;
    quint32 creationDate = 0;
    quint32 deadLineDate = 0;
    quint8 residualContent = 0;
    quint32 recipeCode = 0;
    quint8 recipeType = 0;
};

#endif // GLASSELEMENT_H
