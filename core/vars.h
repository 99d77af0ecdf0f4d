#ifndef VARS_H
#define VARS_H

// The program's shared state: one definition of every global, in vars.cpp.
// A global written by one thread and read by another is a std::atomic where its
// type allows; text globals shared across threads sit behind a small lock and
// are read through copy-out getters.

#include "framequeue.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class UserSettings;
class translator;
class WorkingTimer;
class WorkSettings;
class ErrorManager;
class GlassElement;
class GlassElementsList;
class RecipeElementList;

// A pointer shared across threads that still reads like a plain pointer. A
// thread that keeps using the object while the owner may switch the pointer
// away and free it takes a share(): the object lives until that share is gone.
template <class T> class SharedPtrGlobal
{
public:
    SharedPtrGlobal() = default;
    SharedPtrGlobal(const SharedPtrGlobal &) = delete;
    // An object that lives for the whole run (or is the caller's to keep alive).
    SharedPtrGlobal &operator=(T *v)
    {
        set(std::shared_ptr<T>(std::shared_ptr<T>(), v));
        return *this;
    }
    // An object owned by its shares: freed when the last one goes.
    void set(std::shared_ptr<T> v)
    {
        std::shared_ptr<T> old;
        std::lock_guard<std::mutex> lock(mutex);
        old.swap(owner);
        owner = std::move(v);
        p.store(owner.get());
        // `old` goes after the unlock: its object may be freed there.
    }
    std::shared_ptr<T> share() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return owner;
    }
    T *operator->() const { return p.load(); }
    T &operator*() const { return *p.load(); }
    operator T *() const { return p.load(); }
    T *get() const { return p.load(); }

private:
    std::atomic<T *> p{nullptr};
    mutable std::mutex mutex;
    std::shared_ptr<T> owner;
};

// ---- versions and serial number (text, shared across threads) ----
std::string getFwVersion();
void setFwVersion(const std::string &v);
std::string getFwFrequency();
void setFwFrequency(const std::string &v);
std::string getSwVersion();
void setSwVersion(const std::string &v);
std::string getSerialNumber();
void setSerialNumber(const std::string &v);
std::string get110Voltage();
void set110Voltage(const std::string &v);

// ---- one-instance objects (created before main, never deleted) ----
extern UserSettings *settings;
extern translator *transLanguage;
extern QString save_base_path;
extern WorkingTimer *machineLife;

extern WorkSettings *dodavadida_soft, *dodavadida_medium, *dodavadida_hard;
extern WorkSettings *cutting_soft, *cutting_medium, *cutting_hard;
extern WorkSettings *whipping_soft, *whipping_medium, *whipping_hard;
extern WorkSettings *cleaning, *fast_clean, *standard_clean, *add_new, *dummy;
extern SharedPtrGlobal<WorkSettings> actual;

extern std::map<uint8_t, std::vector<uint8_t>> dodavadida_not_allow_setting;
extern std::map<uint8_t, std::vector<uint8_t>> cutting_not_allow_setting;
extern std::map<uint8_t, std::vector<uint8_t>> whipping_not_allow_setting;
extern std::map<uint8_t, uint8_t> dodavadida_danegrous_settings;
extern std::map<uint8_t, uint8_t> cutting_danegrous_settings;
extern std::map<uint8_t, uint8_t> whipping_danegrous_settings;

extern ErrorManager *errorSystem;
extern QStringList ErrorDescription;
extern QString customColor;
// Name of the language in use ("inglese_en"), written by the user settings' load and
// factory reset and by the language chooser's exit.
extern QString exit_file_name_lang_global;

extern GlassElement *actualSelectedGlass;
extern GlassElementsList *glassList;
extern RecipeElementList *recipesMillingList;
extern RecipeElementList *recipesWhippingList;
extern RecipeElementList *recipesCuttingList;

// ---- access modes (decided once at start-up) ----
extern std::atomic<bool> serviceEnable;
extern std::atomic<bool> costructorEnable;
extern std::atomic<bool> advancedUserEnabled;
extern std::atomic<bool> screenshotEnable;

// ---- mounts and firmware-update triggers ----
extern std::atomic<bool> usbMount;
extern std::atomic<bool> mmcMount;
extern std::atomic<bool> forceFwUpdate;
extern std::atomic<bool> forceFwUpdateSend;
extern std::atomic<bool> fwUpdateStarted;

// ---- command queue and locks ----
// Each entry is one complete controller frame; adding one wakes the link thread.
extern FrameQueue serialFifo;
extern pthread_mutex_t serialFifoMutex;
extern pthread_mutex_t rollingObjectMutex;

// ---- wireless ----
extern std::atomic<bool> usbWifiDongleMounted;
extern std::atomic<bool> wifiConnect;

// ---- remote start hand-over ----
extern std::atomic<bool> startFromTcp;
extern std::atomic<uint8_t> tcpRecipeType;
std::string getTcpRecipeName();
void setTcpRecipeName(const std::string &v);
extern std::atomic<bool> canStartRemoteRecipe;
extern std::atomic<bool> flag_a_0, flag_a_1, flag_a_2, flag_a_3, flag_a_4, flag_a_5, flag_a_6;
extern std::atomic<bool> flag_b_0, flag_b_1, flag_b_2, flag_b_3, flag_b_4, flag_b_5, flag_b_6;
extern std::atomic<int8_t> CommandStateVariable[127];

// ---- user interface (GUI thread unless noted) ----
extern std::atomic<uint64_t> lastUserEventOccurred;
extern std::atomic<bool> enableScreenSaver;
// Screens that must stay in view hold the screen saver off while they exist; it
// may start again only when the last hold is released. Release returns true then.
void holdScreenSaver();
bool releaseScreenSaver();
extern bool SubWindowReturnStatus;
extern std::string keyboardReturn;
extern int8_t keyboardStatus;
extern std::vector<std::string> promptListKeyboard;
extern std::vector<QLabel *> listRollingObject;
extern std::vector<QPushButton *> listRollingObjectButton;
extern int portionMeasureUnit;
extern bool cascadeClose;
extern bool reworkSet;
extern std::atomic<bool> ErrorWindowFlag;
extern bool changefilter;
extern std::atomic<bool> displayError;
extern std::atomic<bool> comunicationErrorDisplayed;

// ---- job context recorded with each controller error ----
extern std::atomic<uint8_t> actualFunc, actualDir, actualCutSpeed, actualImmSpeed, actualPortion,
    actualPortionWorked, actualPression;
// A procedure without recipe values (blade release, shaft cleaning): its
// function code, every other value of the context zero.
void setProcedureContext(uint8_t func);

// ---- once-per-cycle error flags ----
extern std::atomic<bool> error_2_onetime, error_8_onetime, error_9_onetime, errorshow_onetime;
void reset_errori();

// ---- constant tables ----
extern int rpmSpeedTable[20];
extern int cutspeed_max;
extern const double immersionSpeedTable[9];
extern const double temperatureConversionTable[128];
extern const double absorptionConversionTable[128];

// ---- machine state decoded from the controller (written by the link thread) ----
extern std::atomic<bool> machineCloseOk, oringPresence, hardContent, machineReady, millingOn, fullGlass,
    hardwareMachineError;
extern std::atomic<bool> working, cutRelease_flag_a, cutRelease_flag_b, glassPresence, machineOpen45,
    machineOpen, glassBigPresence;
extern std::atomic<uint8_t> actualStep;
// The lid is closed: the controller's lid bit machineOpen is set (1 = closed).
bool lidClosed();
extern std::atomic<bool> fwNotFound;
extern std::atomic<bool> firstResponseHandshakeRecieved;
extern std::atomic<uint32_t> serialComunicationError;
// Status polls that went without their reply since the program started; only
// the link counts them up. A screen compares two readings to learn whether a
// poll went unanswered in between (serialComunicationError is also written by
// others: closing a message sets it to 2).
extern std::atomic<uint32_t> statusPollsUnanswered;
extern std::atomic<uint8_t> actualTemperature;
extern std::atomic<uint8_t> actualAbsorption;
extern std::atomic<uint16_t> actualSensorState;
extern std::atomic<uint32_t> actualTreePosition;
extern std::atomic<int> actualWaitProgress;
// Poll requests set by the screens that show the values.
extern std::atomic<bool> requestSensorState;
extern std::atomic<bool> requestTreePosition;

// ---- command outcome flags: 0 waiting, 1 done, -1 failed ----
extern std::atomic<int8_t> setMillingFlag, setEmulsionFlag, startRunningFlag, stopRunningFlag;
extern std::atomic<int8_t> cutReleaseCmdSend, cutCleanCmdSend, stopReleaseCmdSend, setGlassDimensionCmdSend;
extern std::atomic<int8_t> setCustomClean;
extern std::atomic<int8_t> startUpdateFirmware, endUpdateFirmware;
extern std::atomic<int8_t> getBladeMountState;
#define BLADE_MOUNT_STATE_UNKNOWN 0xFF00
#define RESIDUAL_STEP_UNKNOWN 0xC000
extern std::atomic<uint16_t> bladeMountState;
extern std::atomic<uint16_t> retrivedResidualStep;

void waitStateVar(uint8_t cmdSend);
void setStateVar(uint8_t cmdSend, bool state);
// A command the link gave up on with no answer from the controller (tried
// without reply, or dropped behind one that was): it fails as with
// setStateVar(cmdSend, false), and is marked as never answered until it is
// armed again or answered.
void giveUpStateVar(uint8_t cmdSend);
bool stateVarUnanswered(uint8_t cmdSend);
// The controller's acknowledgement of a command the link had given up on came
// late: when the command is still marked as never answered (not armed again
// since), it is done after all (flag 1, the mark cleared). Returns whether it was.
bool lateAnswerStateVar(uint8_t cmdSend);
bool checkWaitStateVar();
void resetStateVar();

#endif // VARS_H
