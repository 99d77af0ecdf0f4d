#ifndef DEFAULTSETTINGS_H
#define DEFAULTSETTINGS_H

// The default tables ("/home/root/milling.csv", "cutting.csv", "whipping.csv":
// three 45-value preset records, then forbidden (cut speed, immersion speed)
// pairs) and the limit tables ("millingLimit.csv", ...: (key, limit) pairs), the
// preset and special records built from them, and the setting checks.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class WorkSettings;

// The field list of a table text: every line (line end included) split at every
// comma, each piece cut at its first NUL, read as a decimal integer with the
// surrounding blanks ignored (not a number: 0) and narrowed to its low 8 bits.
std::vector<uint8_t> parseTableFields(const QByteArray &text);
// The field list of a table file (a machine path); empty, with a debug line,
// when it cannot be opened.
std::vector<uint8_t> readTableFields(const QString &file);

// Rebuild the three presets of a function from its default table or the built-in
// values, and add the table's pairs to its not-allowed and dangerous tables.
void initMillingDefaultSettings();
void initCuttingDefaultSettings();
void initWhippingDefaultSettings();
// Rebuilds one milling preset (1 soft, 2 medium, 3 hard); the tables stay as they are.
void initMillingDefaultSettings(int preset);
void initAddNewDefaultSettings();
void initCleaningDefaultSettings();
// The test record `dummy`.
void initDummySettings();

// Rebuilds the record as the preset its file name names ("milling_soft" ...
// "whipping_hard") from the default table or the built-in values, touching no
// other record and no table; false when the name is not one of the nine.
bool rebuildPreset(WorkSettings *record);

// True when `value` (an immersion speed) must not be combined with `key` (a cut
// speed) for the function `type` (1 milling, 2 cutting, 3 whipping).
bool checkNotAllowedSetting(uint8_t key, uint8_t value, uint8_t type);
// The limit stored under `key` for the function `type`; 255 when none.
uint8_t checkDangerousSetting(uint8_t key, uint8_t type);

// The nine preset files back to their factory state: each removed, the presets
// and the new-recipe template rebuilt in place from the tables, each saved again.
void restoreFactoryPresets();
// Start-up: when "/home/root/restoredefaultrecipe" is present, the nine preset
// files are rewritten from the tables; the marker is removed in any case.
void restoreDefaultRecipesIfMarked();
// Start-up: the test record, the defaults and templates, then the nine presets
// loaded from their files.
void initWorkSettingsRecords();

#endif
