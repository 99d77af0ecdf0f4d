/*
 * Keeps one glass: its code, type, dates, recipe and residual content, with setters that refuse
 * out-of-range values by returning false and fields guarded by the glasses store's recursive lock.
 * Save writes the record to its own file under the glasses directory, then updates and saves the
 * list index, and puts the file back when the index cannot be saved. Delete marks the index first
 * and removes the file after. Load reads the file back and clears the element when the file is
 * missing or damaged, and a content drop below 3 deletes the glass instead of saving it.
 */
#include "glasselement.h"

#include "glasselementslist.h"
#include "saveerror.h"
#include "storeio.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <mutex>
#include <unistd.h>

namespace
{
const char *const glassDirectory = "/home/root/glasses/";
// One year of 365 days in seconds; setCreationDate refuses dates this old or older.
const quint32 oneYear = 31536000;

using Lock = std::lock_guard<std::recursive_mutex>;

void append(std::vector<unsigned char> &to, const std::vector<unsigned char> &bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The fields in their file order; readGlassFile fills it so Save and Load can check a stored
// record before using or replacing it.
struct GlassFields {
    QString code, type;
    quint32 creation = 0, deadline = 0, recipe = 0;
    quint8 content = 0, kind = 0;
};

// The fields of a glass file; false when the bytes are not a whole glass
// record of the code.
bool readGlassFile(const QByteArray &data, const QString &glassCode, GlassFields *f)
{
    QDataStream in(data);
    prepareStoreStream(in);
    in >> f->code >> f->type >> f->creation >> f->deadline >> f->content >> f->recipe >> f->kind;
    // A read past the end, bytes left after the last field, or a record of another code all count
    // as damage.
    return in.status() == QDataStream::Ok && in.atEnd() && f->code == glassCode;
}
} // namespace

GlassElement::GlassElement() = default;

bool GlassElement::isValidGlassCode(const QString &code)
{
    // Example: "AB.000123" has 9 allowed characters and splits into "AB" and "000123", and 123
    // lies in 1 to 999999, so it is valid; "ABCDEFGHI" fails for lack of a dot.
    if (code.size() != 9)
        return false;
    for (const QChar c : code) {
        const ushort u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
                             u == '_' || u == '-';
        if (!allowed)
            return false;
    }
    const QStringList parts = code.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    bool ok = false;
    // Only the part after the first dot is read as a number; parts after a second dot are not
    // checked.
    const uint number = parts[1].toUInt(&ok, 10);
    return ok && number >= 1 && number <= 999999;
}

QString GlassElement::filePath() const
{
    return QString(glassDirectory) + glassCode + ".cont";
}

quint8 GlassElement::fullContent() const
{
    // Type "2" holds 65; every other type, including the empty one left by reset, holds 40.
    // initResidualContent fills to this value and setResidualContent caps at it.
    return glassType == QLatin1String("2") ? 65 : 40;
}

QString GlassElement::getFullGlassCode()
{
    Lock lock(GlassElementsList::storeMutex());
    return glassCode;
}

QString GlassElement::getGlassCode()
{
    Lock lock(GlassElementsList::storeMutex());
    return glassCode;
}

QString GlassElement::getGlassType()
{
    Lock lock(GlassElementsList::storeMutex());
    return glassType;
}

quint32 GlassElement::getCreationDate()
{
    Lock lock(GlassElementsList::storeMutex());
    return creationDate;
}

quint32 GlassElement::getDeadLineDate()
{
    Lock lock(GlassElementsList::storeMutex());
    return deadLineDate;
}

quint32 GlassElement::getRecipeCode()
{
    Lock lock(GlassElementsList::storeMutex());
    return recipeCode;
}

quint8 GlassElement::getResidualContent()
{
    Lock lock(GlassElementsList::storeMutex());
    return residualContent;
}

quint8 GlassElement::getRecipeType()
{
    Lock lock(GlassElementsList::storeMutex());
    return recipeType;
}

bool GlassElement::setGlassCode(QString value)
{
    if (!isValidGlassCode(value))
        return false;
    Lock lock(GlassElementsList::storeMutex());
    glassCode = value;
    return true;
}

bool GlassElement::setGlassCode(char *value)
{
    return value && setGlassCode(QString::fromUtf8(value));
}

bool GlassElement::setGlassCode(std::string value)
{
    return setGlassCode(QString::fromStdString(value));
}

bool GlassElement::setGlassType(QString value)
{
    // Accepts "1" and "2", and also "01" and "02", which pass the length test and convert to 1 and
    // 2.
    if (value.size() < 1 || value.size() > 2)
        return false;
    bool ok = false;
    const uint type = value.toUInt(&ok, 10);
    if (!ok || type < 1 || type > 2)
        return false;
    Lock lock(GlassElementsList::storeMutex());
    glassType = value;
    return true;
}

bool GlassElement::setGlassType(char *value)
{
    return value && setGlassType(QString::fromUtf8(value));
}

bool GlassElement::setGlassType(std::string value)
{
    return setGlassType(QString::fromStdString(value));
}

bool GlassElement::setCreationDate()
{
    Lock lock(GlassElementsList::storeMutex());
    creationDate = quint32(storeNow());
    return true;
}

bool GlassElement::setCreationDate(quint32 value)
{
    // The qint64 arithmetic keeps an early clock from wrapping. The date must lie strictly after
    // now minus a year, so a date exactly one year back is refused.
    const qint64 oldest = qint64(storeNow()) - oneYear;
    if (qint64(value) <= oldest)
        return false;
    Lock lock(GlassElementsList::storeMutex());
    creationDate = value;
    return true;
}

bool GlassElement::setDeadLineDate(quint32 value)
{
    Lock lock(GlassElementsList::storeMutex());
    // Compared under the lock with the creation date set so far, so the creation date must be set
    // first; with a creation date of 0, any nonzero deadline passes.
    if (value <= creationDate)
        return false;
    deadLineDate = value;
    return true;
}

bool GlassElement::initResidualContent()
{
    Lock lock(GlassElementsList::storeMutex());
    residualContent = fullContent();
    return true;
}

bool GlassElement::setRecipeCode(quint32 value)
{
    if (value == 0)
        return false;
    Lock lock(GlassElementsList::storeMutex());
    recipeCode = value;
    return true;
}

bool GlassElement::setRecipeType(quint8 value)
{
    if (value < 1 || value > 3)
        return false;
    Lock lock(GlassElementsList::storeMutex());
    recipeType = value;
    return true;
}

bool GlassElement::setResidualContent(quint8 value)
{
    Lock lock(GlassElementsList::storeMutex());
    if (value > fullContent())
        return false;
    // Content 0, 1 or 2 counts as empty, so the glass is deleted with its file and index entry.
    // The recursive lock lets Save and Delete take it again from here.
    if (value < 3)
        return Delete(QString());
    residualContent = value;
    return Save(QString());
}

bool GlassElement::decreaseGlassContent(quint8 value)
{
    Lock lock(GlassElementsList::storeMutex());
    if (glassCode.isEmpty())
        return false;
    // A signed difference lets an overdraw go negative. For example, 10 minus 7 leaves 3, which is
    // saved, while 10 minus 8 leaves 2, so the glass is deleted with content 0.
    const int remainder = int(residualContent) - int(value);
    if (remainder > 2) {
        residualContent = quint8(remainder);
        return Save(QString());
    }
    residualContent = 0;
    return Delete(QString());
}

bool GlassElement::isLoad()
{
    Lock lock(GlassElementsList::storeMutex());
    // Valid codes have 9 characters and reset leaves the code empty, so any code that was set
    // counts as loaded.
    return glassCode.size() > 5;
}

quint32 GlassElement::getUpdate()
{
    Lock lock(GlassElementsList::storeMutex());
    // Without an index the update time is 0.
    return glassList ? glassList->getGlassUpdate(glassCode) : 0;
}

void GlassElement::reset()
{
    Lock lock(GlassElementsList::storeMutex());
    glassCode.clear();
    glassType.clear();
    creationDate = 0;
    deadLineDate = 0;
    residualContent = 0;
    recipeCode = 0;
    recipeType = 0;
}

std::vector<unsigned char> GlassElement::toByte()
{
    Lock lock(GlassElementsList::storeMutex());
    std::vector<unsigned char> bytes;
    // The byte form differs from the file: the recipe type goes as one byte before the content,
    // the content goes as an int, and the index's update time comes last.
    append(bytes, toByteArray(glassCode.toUtf8().toStdString()));
    append(bytes, toByteArray(glassType.toUtf8().toStdString()));
    append(bytes, toByteArray((unsigned int)creationDate));
    append(bytes, toByteArray((unsigned int)deadLineDate));
    append(bytes, toByteArray((unsigned int)recipeCode));
    bytes.push_back(recipeType);
    append(bytes, toByteArray(int(residualContent)));
    append(bytes, toByteArray((unsigned int)getUpdate()));
    return bytes;
}

bool GlassElement::Save(QString user)
{
    Lock lock(GlassElementsList::storeMutex());
    if (!isValidGlassCode(glassCode))
        return false;
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        prepareStoreStream(out);
        out << glassCode << glassType << creationDate << deadLineDate << residualContent << recipeCode << recipeType;
    }
    QByteArray old;
    // The old bytes are kept so that a failed index save can restore them.
    bool hadFile = readWholeFile(filePath(), &old);
    GlassFields stored;
    if (hadFile && !readGlassFile(old, glassCode, &stored)) {
        // A damaged file of this code is kept aside, not written over unread.
        qDebug() << "GlassElement -> file" << filePath() << "danneggiato (" << old.size() << "byte)";
        // An empty result from keepDamagedStore is taken as failure to move the damaged file, and
        // the save stops before writing.
        if (keepDamagedStore(filePath()).isEmpty()) {
            showSaveError(QObject::tr("Recipe Saving Error."));
            return false;
        }
        // The damaged file is already set aside, so a later rollback removes the new file instead
        // of bringing the damage back.
        hadFile = false;
    }
    if (!writeFileReplacing(filePath(), data)) {
        showSaveError(QObject::tr("Recipe Saving Error."));
        return false;
    }
    if (glassList) {
        // A code new to the index is inserted and a known one is updated, both with the given
        // user.
        if (!glassList->contains(glassCode))
            glassList->insertNewElement(glassCode, user);
        else
            glassList->updateElement(glassCode, user);
        if (!glassList->Save()) {
            // The index stays as its file holds it: the glass file goes back
            // to what it was, or goes with a new glass.
            putFileBack(filePath(), hadFile, old);
            return false;
        }
    }
    return true;
}

bool GlassElement::Save(char *user)
{
    return Save(QString::fromUtf8(user));
}

bool GlassElement::Save(std::string user)
{
    return Save(QString::fromStdString(user));
}

bool GlassElement::Delete(QString user)
{
    {
        Lock lock(GlassElementsList::storeMutex());
        // There is nothing to delete when the code is invalid or its file is absent; the method
        // returns false and the element stays as it is.
        if (!isValidGlassCode(glassCode) || !QFileInfo::exists(targetPath(filePath())))
            return false;
        // The index first: a glass it cannot mark deleted keeps its file.
        if (glassList) {
            glassList->removeElement(glassCode, user);
            if (!glassList->Save())
                return false;
        }
        QFile::remove(targetPath(filePath()));
        // reset clears the code as well, so isLoad turns false after a delete.
        reset();
    }
    // Flushed with the lock released: a card that stops answering holds the
    // flush, never the other users of the glasses.
    requestSyncCommand();
    return true;
}

bool GlassElement::Delete(char *user)
{
    return Delete(QString::fromUtf8(user));
}

bool GlassElement::Delete(std::string user)
{
    return Delete(QString::fromStdString(user));
}

bool GlassElement::Load()
{
    Lock lock(GlassElementsList::storeMutex());
    QByteArray data;
    // An invalid code or a missing file skips the read and ends in the reset below, which clears
    // the code too.
    if (isValidGlassCode(glassCode) && readWholeFile(filePath(), &data)) {
        GlassFields f;
        if (readGlassFile(data, glassCode, &f)) {
            glassType = f.type;
            creationDate = f.creation;
            deadLineDate = f.deadline;
            residualContent = f.content;
            recipeCode = f.recipe;
            // Every field is taken only after the whole record has checked out, so a damaged file
            // never leaves a half-loaded element.
            recipeType = f.kind;
            return true;
        }
        qDebug() << "GlassElement -> file" << filePath() << "danneggiato (" << data.size() << "byte)";
        // Kept aside: a later save of the code does not write over it unread.
        keepDamagedStore(filePath());
    }
    reset();
    return false;
}
