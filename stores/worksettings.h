#ifndef WORKSETTINGS_H
#define WORKSETTINGS_H

#include "jobsamples.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// One milling step: cutting (blade) speed index and immersion speed index.
// Also readable as a 16-bit value, CutSpeed in the low byte.
struct _millingStep {
    uint8_t CutSpeed;
    uint8_t ImmersionSpeed;
    operator uint16_t() const { return uint16_t(CutSpeed | (ImmersionSpeed << 8)); }
};
typedef _millingStep MillingStep;

// One emulsion step; a Pause of 127 means the step is off.
struct _emulsionStep {
    uint8_t Pause;
    uint8_t CutSpeed;
    uint8_t ImmersionSpeed;
    uint8_t PressionType;
    uint8_t PressionIntensity;
};
typedef _emulsionStep EmulsionStep;

// One work programme of the machine: a user recipe, a factory preset, a template
// or the running job, with its files, controller payloads, remote byte form,
// job statistics and work report.
class WorkSettings
{
public:
    static constexpr int MILLING_STEPS = 7;
    static constexpr int EMULSION_STEPS = 8;
    static constexpr int MAX_INGREDIENTS = 25;
    static constexpr uint8_t STEP_OFF = 127;
    // Size of the record file, and the older size without the last two fields.
    static constexpr int FILE_SIZE = 61;
    static constexpr int FILE_SIZE_SHORT = 59;

    WorkSettings();

    void resetSettings();
    void resetWorkingData();

    void setPortion(uint8_t n) { _portionNumber = n; }
    uint8_t getPortion() const { return _portionNumber; }
    void setPortionDimension(uint8_t n) { _portionDimension = n; }
    uint8_t getPortionDimension() const { return _portionDimension; }
    void setEmulsionWorkingMode(uint8_t m) { _emulsionWorkingMode = m; }
    uint8_t getEmulsionWorkingMode() const { return _emulsionWorkingMode; }
    void setMillingPressionType(uint8_t t) { _millingPressionType = t; }
    uint8_t getMillingPressionType() const { return _millingPressionType; }
    void setMillingPressionIntensity(uint8_t i) { _millingPressionIntensity = i; }
    uint8_t getMillingPressionIntensity() const { return _millingPressionIntensity; }
    uint8_t getExtraEmulsionStep() const { return extraEmulsionStep; }
    uint8_t getReworkAddStep() const { return reworkAddStep; }
    uint8_t getIngredientNumber() const { return uint8_t(ingredientList.size()); }

    // Milling steps in use: the first _portionDimension / 2, never more than 7.
    int millingStepsInUse() const;
    void setMillingSteps(uint8_t cut, uint8_t immersion, uint8_t i);
    void setMillingSteps(uint8_t cut, uint8_t immersion);
    _millingStep getMillingSteps(uint8_t i) const;
    void enableMillingSteps(uint8_t i);
    bool checkAdvanceMillingSteps() const;

    void setEmulsionSteps(uint8_t pause, uint8_t cut, uint8_t immersion, uint8_t pressureType,
                          uint8_t pressureIntensity, uint8_t i);
    void setEmulsionSteps(uint8_t pause, uint8_t cut, uint8_t immersion, uint8_t pressureType,
                          uint8_t pressureIntensity);
    void setEmulsionSteps(uint8_t cut, uint8_t immersion, uint8_t i);
    void setEmulsionSteps(uint8_t cut, uint8_t immersion);
    void setEmulsionStepsUp(uint8_t cut, uint8_t immersion);
    void setEmulsionStepsPression(uint8_t pressureType, uint8_t pressureIntensity, uint8_t i);
    void copyEmulsionStep(uint8_t from, uint8_t to);
    void disableEmulsionSteps(uint8_t i);
    void enableEmulsionSteps(uint8_t i);
    void enableEmulsionStepsSimple(uint8_t i, bool copySpeeds);
    _emulsionStep getEmulsionSteps(uint8_t i) const;
    uint8_t getEnabledEmulsionSteps() const;
    bool checkAdvanceEmulsionSteps() const;
    bool checkAdvanceEmulsionStepsDown() const;

    bool setExtraEmulsionStep(uint8_t n);
    bool setReworkAddStep(uint8_t n);
    uint8_t getTotalEmulsionCicle() const;

    void setRecipeType(uint8_t code);
    uint8_t getRecipeType() const;
    uint32_t getRecipeCode() const;
    QString getRecipeName() const;
    uint32_t getUpdate() const;
    bool enoughtPortion() const;

    // Each change saves the ingredient file; false (the lists as they were) when
    // the change is refused or the file could not be written.
    bool addIngredient(QString ingredient, QString quantity, QString user);
    bool updateIngredient(QString ingredient, QString quantity, uint8_t i, QString user);
    bool deleteIngredient(uint8_t i, QString user);
    bool deleteAllIngredient(QString user);
    std::string getIngredient(uint8_t i) const;
    std::string getQty(uint8_t i) const;

    // Record file and ingredient file.
    bool Save(QString user);
    bool Save(const char *user);
    bool Save(std::string user);
    bool Update(QString name, QString user);
    bool Update(const char *name, const char *user);
    bool Update(std::string name, std::string user);
    bool SaveExtention(QString user);
    bool Load(QString unused);
    bool Delete(QString user);
    bool Delete(const char *user);
    bool Delete(std::string user);

    // The 61 bytes of the record file, and the reader of that form (also the
    // 59-byte older form). A form of any other size, or one holding a value
    // outside the limits (withinLimits), leaves the record unchanged and returns
    // false.
    QByteArray toFileBytes() const;
    bool fromFileBytes(const QByteArray &bytes);
    // Whether every value bound for the controller lies within what the set-up
    // screens, the step editors and the default tables give: portion size 2..15
    // (at most the 7 milling steps), emulsion working mode 0 or 127, pressure
    // types 0, 15 and 112 with intensities 0..10 and 127 (air flow) with
    // intensities 0..19 (the emulsion step editor's reach), cut speeds 0..19 (the room
    // of the speed table), immersion speeds 0..8 (the immersion table), pauses
    // 0..127 (127 a step that is off) and extra cycles 0..7, in every step of
    // both tables, also those not in use.
    bool withinLimits() const;
    // The ingredient file form (both lists); a damaged form changes nothing and
    // returns false. At most 25 entries are kept; the shorter list is padded.
    bool ingredientsFromBytes(const QByteArray &bytes);

    // Controller payloads and the remote byte form.
    std::vector<unsigned char> getMillingCmdByte() const;
    std::vector<unsigned char> getEmulsionCmdByte() const;
    std::vector<unsigned char> getEmulsionRepetionCmdByte() const;
    std::vector<unsigned char> toByte() const;
    bool fromByteAsGuest(std::vector<unsigned char> bytes, uint32_t *pos);

    // Job statistics, time estimates and the work report.
    void registerNewTemperature(uint8_t raw);
    void registerNewAbsobtion(uint8_t raw);
    int calculateMillingTime(int portions) const;
    int calculateTotalWorkingTime(int portions) const;
    std::string toString() const;

    // Machine paths of the record file and of the ingredient file; empty when
    // the record's name cannot name a file (see isSafeFileName).
    QString recordFilePath() const;
    QString ingredientFilePath() const;

    QString filename;
    QString displayName;
    QString path;
    bool defaultRecipe;
    uint32_t startWork;
    uint32_t endWork;
    uint32_t startMilling;
    bool userStop;
    uint16_t numOfStepMilling;
    uint8_t numOfStepEmulsion;
    bool toMuchMaterial;
    int glassDimension;
    uint8_t minStockQty;
    uint8_t referenceGlass;
    uint8_t _portionDimension;
    uint8_t _portionNumber;
    uint8_t _emulsionWorkingMode;
    uint8_t _millingPressionType;
    uint8_t _millingPressionIntensity;
    _millingStep _millingSteps[MILLING_STEPS];
    _emulsionStep _emulsionSteps[EMULSION_STEPS];
    // Written by the link thread during a job, read by the screens.
    JobSamples absorption;
    JobSamples temperature;
    uint8_t extraEmulsionStep;
    uint8_t reworkAddStep;
    QList<QString> ingredientList;
    QList<QString> qtyList;

private:
    bool writeRecordFile(const QString &file);
    void foldRework();
    uint8_t cycleLimit() const { return _emulsionWorkingMode != 0 ? 7 : 6; }
};

#endif
