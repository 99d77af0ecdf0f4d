/*
 * Decodes framed TCP requests, routes each one by its first byte to a handler over the glass and
 * recipe stores, and frames the handler's reply. A frame is a start byte, a stuffed body and an
 * end byte; the body is the message XORed with the serial-number key, followed by an XOR checksum
 * of the plain message. InterpretCommand unstuffs and decrypts, reads the fields with Fields and
 * builds the answer with Reply: the command echoed, a status byte, then data. Write handlers hold
 * a store lock from the client's stamp test to the write and refuse a stamp that does not match.
 */
#include "protocoltcp.h"

#include "defaultsettings.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "remotestart.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QString>
#include <memory>
#include <mutex>

// ---------------------------------------------------------------- frame codec

std::string ProtocolTCP::scrambleKey()
{
    // An empty serial number is replaced by defaultSerialNumber() as the key.
    std::string key = getSerialNumber();
    return key.empty() ? std::string(defaultSerialNumber()) : key;
}

std::vector<unsigned char> ProtocolTCP::EncryptDecryptMsg(std::vector<unsigned char> message)
{
    const std::string key = scrambleKey();
    // XOR with the key repeated over the message, so the same call both encrypts and decrypts;
    // with key "AB", even positions use A and odd ones B.
    for (size_t i = 0; i < message.size(); ++i)
        message[i] ^= static_cast<unsigned char>(key[i % key.size()]);
    return message;
}

unsigned char ProtocolTCP::CalcCheckSum(std::vector<unsigned char> message)
{
    // XOR of all bytes; an empty message gives 0.
    unsigned char sum = 0;
    for (unsigned char b : message)
        sum ^= b;
    return sum;
}

std::vector<unsigned char> ProtocolTCP::ByteStuffing(std::vector<unsigned char> body)
{
    std::vector<unsigned char> out;
    // Reserves room for about one escape every eight bytes; more escapes only make the vector
    // grow.
    out.reserve(body.size() + body.size() / 8 + 1);
    for (unsigned char b : body) {
        // Each start, escape or end byte in the body gets an escape byte before it, so the
        // receiver never takes it for a marker.
        if (b == START_BYTE || b == ESCAPE_BYTE || b == END_BYTE)
            out.push_back(ESCAPE_BYTE);
        out.push_back(b);
    }
    return out;
}

std::vector<unsigned char> ProtocolTCP::BuildCommand(std::vector<unsigned char> message)
{
    // The checksum is taken over the plain message and appended after encryption, so it travels
    // unencrypted inside the stuffed body.
    const unsigned char sum = CalcCheckSum(message);
    qDebug().noquote() << "Msg Prima: " + QString::fromStdString(ByteToOctectString(message, int(message.size())));
    std::vector<unsigned char> body = EncryptDecryptMsg(std::move(message));
    body.push_back(sum);
    // Stuffing comes after the checksum is appended, so a checksum equal to a marker is escaped
    // too.
    body = ByteStuffing(std::move(body));
    qDebug().noquote() << "Msg Dopo:  " + QString::fromStdString(ByteToOctectString(body, int(body.size())));
    std::vector<unsigned char> frame;
    frame.reserve(body.size() + 2);
    frame.push_back(START_BYTE);
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(END_BYTE);
    return frame;
}

std::vector<unsigned char> ProtocolTCP::ByteUnstuffing(std::vector<unsigned char> received)
{
    std::vector<unsigned char> gathered;
    bool started = false;
    bool escape = false;
    for (unsigned char b : received) {
        // After an escape inside the frame, the next byte is data whatever its value, and the
        // escape is cleared.
        if (escape) {
            // Before the start byte an escape swallows everything after it.
            if (started) {
                gathered.push_back(b);
                escape = false;
            }
            continue;
        }
        // Unescaped markers are never data: a repeated start byte is skipped, and the first end
        // byte stops the scan, even before any start byte.
        if (b == ESCAPE_BYTE)
            escape = true;
        else if (b == START_BYTE)
            started = true;
        else if (b == END_BYTE)
            break;
        else if (started)
            gathered.push_back(b);
    }
    // Nothing between the markers gives an empty message, which the caller answers with nothing.
    if (gathered.empty())
        return gathered;
    // The last byte is the checksum, sent unencrypted; it is XORed along with the rest and then
    // put back, so only the message bytes come out decrypted.
    const unsigned char sum = gathered.back();
    std::vector<unsigned char> plain = EncryptDecryptMsg(std::move(gathered));
    plain.back() = sum;
    return plain;
}

// ---------------------------------------------------------------- request and reply fields

namespace {

using Bytes = std::vector<unsigned char>;
using StoreLock = std::lock_guard<std::recursive_mutex>;

// Reads the fields of a request in order. A short request is read, not
// refused: a u32 without four bytes left is 0 and does not move on, a text
// longer than what is left is empty, a field past the end is 0 or empty.
class Fields
{
public:
    explicit Fields(const Bytes &m) : message(m) {}
    // Past the end, a byte reads as 0 without moving, so every later u8 also reads 0.
    unsigned char u8() { return pos < message.size() ? message[pos++] : 0; }
    unsigned int u32() { return uint32FromByteArray(message, &pos); }
    std::string raw() { return stringFromByteArray(message, &pos); }
    // A text field: UTF-8 both ways.
    QString text() { return QString::fromStdString(raw()); }
    const Bytes &whole() const { return message; }

private:
    const Bytes &message;
    // Starts at 1 because byte 0 is the command, which InterpretCommand reads itself.
    unsigned int pos = 1;
};

// Builds a reply message: the command echoed, then the status and data.
class Reply
{
public:
    explicit Reply(unsigned char command) { bytes.push_back(command); }
    Reply &u8(unsigned char v)
    {
        bytes.push_back(v);
        return *this;
    }
    Reply &u32(unsigned int v) { return append(toByteArray(v)); }
    // A text as UTF-8, cut to 255 bytes without splitting a character.
    Reply &text(const QString &s)
    {
        QByteArray utf8 = s.toUtf8();
        // If byte 255 is a continuation byte, the cut moves back to the lead byte of that
        // character and drops it whole; a two-byte character at 254 and 255 leaves 254 bytes.
        if (utf8.size() > 255) {
            int n = 255;
            while (n > 0 && (uchar(utf8[n]) & 0xC0) == 0x80)
                --n;
            utf8.truncate(n);
        }
        return append(toByteArray(utf8.toStdString()));
    }
    Reply &append(const Bytes &part)
    {
        bytes.insert(bytes.end(), part.begin(), part.end());
        return *this;
    }
    Reply &ok() { return u8(ProtocolTCP::TCP_OK); }
    // A refusal is the command, TCP_ERROR and, when given, a reason byte.
    Bytes refused() { return u8(ProtocolTCP::TCP_ERROR).bytes; }
    Bytes refused(unsigned char reason) { return u8(ProtocolTCP::TCP_ERROR).u8(reason).bytes; }
    Bytes bytes;
};

RecipeElementList *listOfType(unsigned char type)
{
    // Types 1, 2 and 3 map to the milling, cutting and whipping lists; any other type has no list,
    // and its callers refuse it.
    switch (type) {
    case 1:
        return recipesMillingList;
    case 2:
        return recipesCuttingList;
    case 3:
        return recipesWhippingList;
    default:
        return nullptr;
    }
}

// The preset a recipe of a type starts from when it has no base recipe.
QString mediumPresetOf(unsigned char type)
{
    switch (type) {
    case 2:
        return QStringLiteral("cutting_medium");
    case 3:
        return QStringLiteral("whipping_medium");
    default:
        // Type 1 and any unknown type both take the milling preset.
        return QStringLiteral("milling_medium");
    }
}

// Names a record by type and code: the type directory and the code as file name.
void nameRecord(WorkSettings *record, unsigned char type, unsigned int code)
{
    record->setRecipeType(type);
    // The code in decimal names the file: code 42 gives file "42".
    record->filename = QString::number(code);
    record->defaultRecipe = false;
}

// Names the record by type and code and loads it.
bool loadRecipe(WorkSettings *record, unsigned char type, unsigned int code)
{
    nameRecord(record, type, code);
    return record->Load("");
}

// Loads a recipe to be read or started: a code that the type's list holds as a
// factory recipe is read from its factory file. Writes keep loadRecipe, which
// never names a factory file.
bool loadRecipeToRead(WorkSettings *record, unsigned char type, unsigned int code)
{
    nameRecord(record, type, code);
    const RecipeElementList *list = listOfType(type);
    // Only codes up to LAST_FACTORY_CODE that the list holds are read as factory recipes; a higher
    // code is always read as a user recipe.
    record->defaultRecipe =
        list && code <= RecipeElementList::LAST_FACTORY_CODE && list->contains(quint32(code));
    return record->Load("");
}

// ---- general and remote start ----

Bytes lastUpdate(unsigned char, Fields &)
{
    // Status OK, then the data-base stamp as a u32.
    return Reply(ProtocolTCP::TCP_GET_LAST_UPDATE).ok().u32(getLastUpdateDB()).bytes;
}

Bytes startGlass(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_START_GLASS);
    const std::string code = f.raw();
    const QString type = f.text();
    // When remote starts are not allowed, RemoteStart is told of the refusal and the reply carries
    // TCP_ERROR with no reason byte.
    if (!canStartRemoteRecipe) {
        RemoteStart::refuse();
        return reply.refused();
    }
    auto glass = std::make_unique<GlassElement>();
    if (!glass->setGlassCode(code)) {
        qDebug() << "ProtocolTCP: avvio bicchiere, codice rifiutato";
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    }
    glass->setGlassType(type);
    // Load must succeed and also leave the glass loaded; if either fails, the request is refused
    // with a store error.
    if (!glass->Load() || !glass->isLoad()) {
        qDebug() << "ProtocolTCP: avvio bicchiere, bicchiere non caricato" << glass->getGlassCode();
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    }
    const unsigned char recipeType = glass->getRecipeType();
    const unsigned int recipeCode = glass->getRecipeCode();
    auto record = std::make_unique<WorkSettings>();
    // The glass's recipe type must name one of the three lists before its recipe is loaded.
    if (!listOfType(recipeType)) {
        qDebug() << "ProtocolTCP: avvio bicchiere, tipo ricetta" << recipeType << "sconosciuto";
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    }
    if (!loadRecipeToRead(record.get(), recipeType, recipeCode)) {
        qDebug() << "ProtocolTCP: avvio bicchiere, ricetta non caricata" << recipeCode;
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    }
    // RemoteStart takes ownership of the record and the glass; the recipe code goes along as
    // decimal text.
    RemoteStart::offer(std::move(record), std::move(glass), recipeType, std::to_string(recipeCode));
    startFromTcp = true;
    return reply.ok().bytes;
}

// Whether a recipe sent whole holds only what the set-up screens can produce.
bool guestValuesAllowed(WorkSettings &r)
{
    // Only pressure types 0, 15, 112 and 127 pass; a cut speed may not exceed cutspeed_max, and an
    // immersion speed may not exceed 8.
    auto pressureAllowed = [](uint8_t t) { return t == 0 || t == 15 || t == 112 || t == 127; };
    auto speedsAllowed = [](uint8_t cut, uint8_t immersion) { return int(cut) <= cutspeed_max && immersion <= 8; };
    const uint8_t type = r.getRecipeType();
    if (type < 1 || type > 3)
        return false;
    const uint8_t size = r.getPortionDimension();
    // Portion sizes must be even values from 2 to 14: 8 passes, while 7 and 16 are refused.
    if (size < 2 || size > 14 || size % 2 != 0)
        return false;
    if (!pressureAllowed(r.getMillingPressionType()))
        return false;
    for (uint8_t i = 0; i < WorkSettings::MILLING_STEPS; ++i) {
        const MillingStep s = r.getMillingSteps(i);
        if (!speedsAllowed(s.CutSpeed, s.ImmersionSpeed))
            return false;
    }
    for (uint8_t i = 0; i < WorkSettings::EMULSION_STEPS; ++i) {
        const EmulsionStep s = r.getEmulsionSteps(i);
        if (!speedsAllowed(s.CutSpeed, s.ImmersionSpeed) || !pressureAllowed(s.PressionType))
            return false;
    }
    // The extra emulsion step is tried on a copy, so the test leaves the received recipe as it
    // came; withinLimits then checks the record itself.
    WorkSettings probe(r);
    return probe.setExtraEmulsionStep(r.getExtraEmulsionStep()) && r.withinLimits();
}

Bytes startGuestRecipe(unsigned char, Fields &f)
{
    const Bytes &message = f.whole();
    Reply reply(ProtocolTCP::TCP_START_GUEST_RECIPE);
    if (!canStartRemoteRecipe) {
        RemoteStart::refuse();
        return reply.refused();
    }
    auto record = std::make_unique<WorkSettings>();
    // The recipe is decoded from byte 1, right after the command, without going through Fields.
    uint32_t pos = 1;
    if (!record->fromByteAsGuest(message, &pos) || !guestValuesAllowed(*record)) {
        qDebug() << "ProtocolTCP: ricetta ospite rifiutata";
        return reply.refused();
    }
    const uint8_t type = record->getRecipeType();
    const std::string name = record->getRecipeName().toStdString();
    // A guest recipe is offered with no glass, under its own recipe name.
    RemoteStart::offer(std::move(record), nullptr, type, name);
    startFromTcp = true;
    return reply.ok().bytes;
}

// ---- glasses ----
// A glass command holds the glass store's lock from its stamp test to its
// write. The data-base stamp is taken before the lock, as the recipe commands
// do, so that the store locks are always taken one at a time.

// The deadline and the recipe of a create or an update; a value the glass
// refuses is not taken.
void bindGlass(GlassElement *glass, Fields &f)
{
    // The three fields are read in this order whether they are taken or not, so the fields that
    // follow keep their places.
    glass->setDeadLineDate(f.u32());
    glass->setRecipeCode(f.u32());
    glass->setRecipeType(f.u8());
}

// The stored glass of the code (its fields cleared when there is none).
void loadGlass(GlassElement *glass, const std::string &code, const QString &type)
{
    glass->setGlassCode(code);
    glass->setGlassType(type);
    glass->Load();
}

Bytes createGlass(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_CREATE_GLASS);
    GlassElement glass;
    const unsigned int db = getLastUpdateDB();
    StoreLock lock(GlassElementsList::storeMutex());
    glass.setGlassCode(f.raw());
    glass.setGlassType(f.text());
    glass.setCreationDate();
    bindGlass(&glass, f);
    glass.initResidualContent();
    // The second text field is the user; the reply carries the glass's new stamp and the data-base
    // stamp read before the lock.
    if (!glass.Save(f.text()))
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    return reply.ok().u32(glass.getUpdate()).u32(db).bytes;
}

// An update (0x05) or a deletion (0x04) of a stored glass, with the stamp of
// the client's copy.
Bytes changeGlass(unsigned char command, Fields &f)
{
    Reply reply(command);
    GlassElement glass;
    const unsigned int db = getLastUpdateDB();
    StoreLock lock(GlassElementsList::storeMutex());
    const std::string code = f.raw();
    loadGlass(&glass, code, f.text());
    // An update's deadline, recipe code and type come between the glass type and the stamp; a
    // deletion has none, so its stamp follows the type directly.
    if (command == ProtocolTCP::TCP_UPDATE_GLASS)
        bindGlass(&glass, f);
    const unsigned int stamp = f.u32();
    const QString user = f.text();
    // A stamp that differs from the stored one means the client's copy is out of date, and nothing
    // is written.
    if (stamp != glass.getUpdate())
        return reply.refused(ProtocolTCP::TCP_ERR_STALE);
    if (command == ProtocolTCP::TCP_UPDATE_GLASS) {
        if (!glass.Save(user))
            return reply.refused(ProtocolTCP::TCP_ERR_STORE);
        return reply.ok().u32(glass.getUpdate()).u32(db).bytes;
    }
    if (!glass.Delete(user))
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    // A deletion replies with the stamp the client sent.
    return reply.ok().u32(stamp).u32(db).bytes;
}

Bytes getGlass(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_GET_GLASS);
    const std::string code = f.raw();
    StoreLock lock(GlassElementsList::storeMutex());
    GlassElement glass;
    glass.setGlassCode(code);
    // Only the code is read here; a failed load is refused with a store error.
    if (!glass.Load())
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    return reply.ok().append(glass.toByte()).bytes;
}

Bytes glassJournal(unsigned char command, Fields &f)
{
    Reply reply(command);
    // OK is added first: with no glass list, the reply is just the command and OK, an empty
    // journal.
    reply.ok();
    const unsigned int since = f.u32();
    if (!glassList)
        return reply.bytes;
    StoreLock lock(GlassElementsList::storeMutex());
    const std::vector<QString> codes = command == ProtocolTCP::TCP_GET_UPDATED_GLASSES
                                           ? glassList->getAllUpdateGlass(since)
                                           : glassList->getAllDeleteGlass(since);
    // Each code changed or deleted since the given stamp is sent as text, followed by its current
    // stamp.
    for (const QString &code : codes)
        reply.text(code).u32(glassList->getGlassUpdate(code));
    return reply.bytes;
}

// ---- recipes ----

// The recipe list of a request's type, held from its stamp test to its write;
// the data-base stamp is taken just before. No list for a type outside 1..3.
class HeldList
{
public:
    // The data-base stamp is read before the lock is taken, and db stays 0 when there is no list.
    explicit HeldList(unsigned char type) : list(listOfType(type)), db(list ? getLastUpdateDB() : 0)
    {
        // The lock lasts as long as the object, so the rest of a handler after the construction
        // runs under it.
        if (list)
            hold = std::unique_lock<std::recursive_mutex>(list->lock());
    }
    RecipeElementList *const list;
    const unsigned int db;

private:
    std::unique_lock<std::recursive_mutex> hold;
};

void setStock(WorkSettings *record, unsigned int stock, unsigned char referenceGlass)
{
    // Only the low byte of the stock is kept: 300 becomes 44.
    record->minStockQty = uint8_t(stock & 0xFF);
    record->referenceGlass = referenceGlass;
}

Bytes createRecipe(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_CREATE_RECIPE);
    const QString name = f.text();
    const unsigned char type = f.u8();
    const unsigned int base = f.u32();
    const unsigned int stock = f.u32();
    const unsigned char referenceGlass = f.u8();
    const QString user = f.text();
    // All the fields are read before the list lock is taken.
    HeldList held(type);
    if (!held.list)
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    // A recipe of the same name in the type's list makes the create fail with TCP_ERR_EXISTS.
    if (held.list->contains(name))
        return reply.refused(ProtocolTCP::TCP_ERR_EXISTS);
    WorkSettings record;
    // Base 0 starts from the type's medium preset, rebuilt when it cannot be loaded; any other
    // base starts from that stored recipe.
    if (base != 0) {
        if (!loadRecipe(&record, type, base)) {
            qDebug() << "ProtocolTCP: ricetta base" << base << "non caricata";
            return reply.refused(ProtocolTCP::TCP_ERR_STORE);
        }
    } else {
        record.filename = mediumPresetOf(type);
        if (!record.Load(""))
            rebuildPreset(&record);
    }
    record.setRecipeType(type);
    // Type and name are set after loading, so Save writes under the new name instead of the base
    // or preset file.
    record.filename = name;
    setStock(&record, stock, referenceGlass);
    if (!record.Save(user))
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    return reply.ok().u32(record.getRecipeCode()).u32(record.getUpdate()).u32(held.db).bytes;
}

Bytes updateRecipe(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_UPDATE_RECIPE);
    const unsigned int code = f.u32();
    const QString name = f.text();
    const unsigned char type = f.u8();
    const unsigned int base = f.u32();
    const unsigned int stock = f.u32();
    const unsigned char referenceGlass = f.u8();
    const unsigned int stamp = f.u32();
    const QString user = f.text();
    HeldList held(type);
    if (!held.list)
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    WorkSettings record;
    // With a base different from the code, the values and the stamp tested below come from the
    // base; nameRecord then points the record at the code's file.
    const bool loaded = loadRecipe(&record, type, base != 0 && base != code ? base : code);
    nameRecord(&record, type, code);
    if (stamp != record.getUpdate())
        return reply.refused(ProtocolTCP::TCP_ERR_STALE);
    if (!loaded) {
        qDebug() << "ProtocolTCP: ricetta da aggiornare non caricata" << code << "base" << base;
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    }
    setStock(&record, stock, referenceGlass);
    // Update takes the new name; the reply carries the new stamp and the data-base stamp.
    if (!record.Update(name, user))
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    return reply.ok().u32(record.getUpdate()).u32(held.db).bytes;
}

Bytes deleteRecipe(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_DELETE_RECIPE);
    const unsigned int code = f.u32();
    const unsigned char type = f.u8();
    const unsigned int stamp = f.u32();
    const QString user = f.text();
    HeldList held(type);
    if (!held.list)
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    WorkSettings record;
    qDebug() << "ProtocolTCP: cancellazione ricetta" << code;
    // The load result is not tested here; the outcome rests on the stamp comparison and on Delete.
    loadRecipe(&record, type, code);
    if (stamp != record.getUpdate())
        return reply.refused(ProtocolTCP::TCP_ERR_STALE);
    if (!record.Delete(user))
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    return reply.ok().u32(record.getUpdate()).u32(held.db).bytes;
}

Bytes ingredientCommand(unsigned char command, Fields &f)
{
    Reply reply(command);
    const unsigned int code = f.u32();
    const unsigned char type = f.u8();
    QString ingredient, quantity;
    unsigned char index = 0;
    unsigned int stamp = 0;
    // Each command reads its own fields in request order: add reads ingredient and quantity,
    // delete reads index and stamp, update reads all four, and delete-all reads only the stamp;
    // the user always comes last.
    switch (command) {
    case ProtocolTCP::TCP_ADD_INGREDIENT:
        ingredient = f.text();
        quantity = f.text();
        break;
    case ProtocolTCP::TCP_DELETE_INGREDIENT:
        index = f.u8();
        stamp = f.u32();
        break;
    case ProtocolTCP::TCP_UPDATE_INGREDIENT:
        ingredient = f.text();
        quantity = f.text();
        index = f.u8();
        stamp = f.u32();
        break;
    default: // delete all
        stamp = f.u32();
        break;
    }
    const QString user = f.text();
    HeldList held(type);
    // Only a code the type's list holds is worked on; an unknown type or code is refused with
    // TCP_ERR_NO_RECIPE.
    if (!held.list || !held.list->contains(quint32(code)))
        return reply.refused(ProtocolTCP::TCP_ERR_NO_RECIPE);
    WorkSettings record;
    const bool loaded = loadRecipe(&record, type, code);
    // An add carries no stamp, so it is never refused as out of date.
    if (command != ProtocolTCP::TCP_ADD_INGREDIENT && stamp != record.getUpdate())
        return reply.refused(ProtocolTCP::TCP_ERR_STALE);
    if (!loaded) {
        qDebug() << "ProtocolTCP: ricetta degli ingredienti non caricata" << code;
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    }
    bool done = false;
    switch (command) {
    case ProtocolTCP::TCP_ADD_INGREDIENT:
        done = record.addIngredient(ingredient, quantity, user);
        break;
    case ProtocolTCP::TCP_DELETE_INGREDIENT:
        done = record.deleteIngredient(index, user);
        break;
    case ProtocolTCP::TCP_UPDATE_INGREDIENT:
        done = record.updateIngredient(ingredient, quantity, index, user);
        break;
    default:
        done = record.deleteAllIngredient(user);
        break;
    }
    if (!done)
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    return reply.ok().u32(record.getUpdate()).u32(held.db).bytes;
}

Bytes getRecipe(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_GET_RECIPE);
    const unsigned int code = f.u32();
    const unsigned char type = f.u8();
    HeldList held(type);
    WorkSettings record;
    if (!held.list || !loadRecipeToRead(&record, type, code))
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    return reply.ok().append(record.toByte()).bytes;
}

Bytes getIngredient(unsigned char, Fields &f)
{
    Reply reply(ProtocolTCP::TCP_GET_INGREDIENT);
    const unsigned int code = f.u32();
    const unsigned char type = f.u8();
    const unsigned char index = f.u8();
    HeldList held(type);
    WorkSettings record;
    if (!held.list || !loadRecipeToRead(&record, type, code))
        return reply.refused(ProtocolTCP::TCP_ERR_STORE);
    // An index past either list gives an empty text for that field, and the reply is still OK.
    const bool inList = index < record.ingredientList.size();
    return reply.ok()
        .text(inList ? record.ingredientList.at(index) : QString())
        .text(index < record.qtyList.size() ? record.qtyList.at(index) : QString())
        .bytes;
}

Bytes recipeJournal(unsigned char command, Fields &f)
{
    Reply reply(command);
    reply.ok();
    const unsigned int since = f.u32();
    // Entries from all three lists go into one reply, each as code, stamp and type; each list's
    // lock is held only while that list is read.
    for (unsigned char type : {1, 2, 3}) {
        RecipeElementList *list = listOfType(type);
        if (!list)
            continue;
        StoreLock lock(list->lock());
        const std::vector<quint32> codes = command == ProtocolTCP::TCP_GET_UPDATED_RECIPES
                                               ? list->getAllUpdateRecipe(since)
                                               : list->getAllDeleteRecipe(since);
        for (quint32 code : codes)
            reply.u32(code).u32(list->getRecipeUpdate(code)).u8(type);
    }
    return reply.bytes;
}

Bytes ping(unsigned char, Fields &)
{
    return Reply(ProtocolTCP::TCP_PING).ok().bytes;
}

// The empty command's reply is an empty message.
Bytes empty(unsigned char, Fields &)
{
    // With no command byte, BuildCommand frames only a checksum of 0.
    return Bytes();
}

struct Route {
    unsigned char command;
    Bytes (*handle)(unsigned char command, Fields &f);
};

// Found by a linear scan on the request's first byte; glass deletion and update share changeGlass,
// and the four ingredient commands share ingredientCommand.
const Route ROUTES[] = {
    {ProtocolTCP::TCP_PING, ping},
    {ProtocolTCP::TCP_START_GLASS, startGlass},
    {ProtocolTCP::TCP_CREATE_GLASS, createGlass},
    {ProtocolTCP::TCP_DELETE_GLASS, changeGlass},
    {ProtocolTCP::TCP_UPDATE_GLASS, changeGlass},
    {ProtocolTCP::TCP_CREATE_RECIPE, createRecipe},
    {ProtocolTCP::TCP_DELETE_RECIPE, deleteRecipe},
    {ProtocolTCP::TCP_UPDATE_RECIPE, updateRecipe},
    {ProtocolTCP::TCP_ADD_INGREDIENT, ingredientCommand},
    {ProtocolTCP::TCP_DELETE_INGREDIENT, ingredientCommand},
    {ProtocolTCP::TCP_UPDATE_INGREDIENT, ingredientCommand},
    {ProtocolTCP::TCP_DELETE_ALL_INGREDIENT, ingredientCommand},
    {ProtocolTCP::TCP_START_GUEST_RECIPE, startGuestRecipe},
    {ProtocolTCP::TCP_GET_LAST_UPDATE, lastUpdate},
    {ProtocolTCP::TCP_GET_GLASS, getGlass},
    {ProtocolTCP::TCP_GET_UPDATED_GLASSES, glassJournal},
    {ProtocolTCP::TCP_GET_DELETED_GLASSES, glassJournal},
    {ProtocolTCP::TCP_GET_RECIPE, getRecipe},
    {ProtocolTCP::TCP_EMPTY, empty},
    {ProtocolTCP::TCP_GET_UPDATED_RECIPES, recipeJournal},
    {ProtocolTCP::TCP_GET_DELETED_RECIPES, recipeJournal},
    {ProtocolTCP::TCP_GET_INGREDIENT, getIngredient},
};

} // namespace

// ---------------------------------------------------------------- interpreter

std::vector<unsigned char> ProtocolTCP::InterpretCommand(std::vector<unsigned char> received, bool)
{
    const Bytes message = ByteUnstuffing(std::move(received));
    // No bytes between the markers gives an empty reply, not even a framed error.
    if (message.empty())
        return Bytes();
    // A single byte skips the checksum test and is taken as the command; a wrong checksum is only
    // logged, and the request is still run.
    if (message.size() >= 2) {
        const Bytes plain(message.begin(), message.end() - 1);
        if (CalcCheckSum(plain) != message.back())
            qDebug() << "ProtocolTCP: checksum della richiesta errato, comando" << plain.front();
    }
    Fields f(message);
    const unsigned char command = message.front();
    for (const Route &route : ROUTES)
        if (route.command == command)
            return BuildCommand(route.handle(command, f));
    // An unknown command is answered with TCP_UNKNOWN followed by TCP_ERROR.
    return BuildCommand(Reply(TCP_UNKNOWN).refused());
}
