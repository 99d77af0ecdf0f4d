/*
 * Holds the program's shared state. Text values sit behind one mutex and are read and written only
 * through copying getters and setters. The one-instance objects are created during static
 * initialisation, and atomic flags carry machine and link state between threads. Command outcome
 * flags form a small protocol: waitStateVar sets a command's flag to 0 (pending), setStateVar
 * records 1 or -1 from an answer, giveUpStateVar records -1 with an "unanswered" mark, and
 * lateAnswerStateVar can turn that mark into success once. checkWaitStateVar reports whether any
 * flag is still pending, and resetStateVar marks all of them done.
 */
#include "vars.h"

#include "errormanager.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "translator.h"
#include "usersettings.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QDebug>
#include <mutex>

namespace {
// One mutex guards all six text values. Each access copies under the lock, so a reader never sees
// a string while another thread is assigning it.
std::mutex textMutex;
std::string fwVersionText;
std::string fwFrequencyText;
std::string swVersionText = "1.01.01";
std::string serialNumberText;
std::string voltage110Text = "110V";
std::string tcpRecipeNameText;

// Returns by value while the lock is held; returning a reference would let the copy happen after
// the unlock, outside the lock.
std::string readText(const std::string &s)
{
    std::lock_guard<std::mutex> lock(textMutex);
    return s;
}
void writeText(std::string &s, const std::string &v)
{
    std::lock_guard<std::mutex> lock(textMutex);
    s = v;
}
} // namespace

std::string getFwVersion() { return readText(fwVersionText); }
void setFwVersion(const std::string &v) { writeText(fwVersionText, v); }
std::string getFwFrequency() { return readText(fwFrequencyText); }
void setFwFrequency(const std::string &v) { writeText(fwFrequencyText, v); }
std::string getSwVersion() { return readText(swVersionText); }
void setSwVersion(const std::string &v) { writeText(swVersionText, v); }
std::string getSerialNumber() { return readText(serialNumberText); }
void setSerialNumber(const std::string &v) { writeText(serialNumberText, v); }
std::string get110Voltage() { return readText(voltage110Text); }
void set110Voltage(const std::string &v) { writeText(voltage110Text, v); }
std::string getTcpRecipeName() { return readText(tcpRecipeNameText); }
void setTcpRecipeName(const std::string &v) { writeText(tcpRecipeNameText, v); }

// The one-instance objects, built in this order before main runs.
UserSettings *settings = new UserSettings();
translator *transLanguage = new translator();
QString save_base_path = "/home/root/recipes/";
WorkingTimer *machineLife = new WorkingTimer();

WorkSettings *dodavadida_soft = new WorkSettings();
WorkSettings *dodavadida_medium = new WorkSettings();
WorkSettings *dodavadida_hard = new WorkSettings();
std::map<uint8_t, std::vector<uint8_t>> dodavadida_not_allow_setting;
std::map<uint8_t, uint8_t> dodavadida_danegrous_settings;
WorkSettings *cutting_soft = new WorkSettings();
WorkSettings *cutting_medium = new WorkSettings();
WorkSettings *cutting_hard = new WorkSettings();
std::map<uint8_t, std::vector<uint8_t>> cutting_not_allow_setting;
std::map<uint8_t, uint8_t> cutting_danegrous_settings;
WorkSettings *whipping_soft = new WorkSettings();
WorkSettings *whipping_medium = new WorkSettings();
WorkSettings *whipping_hard = new WorkSettings();
std::map<uint8_t, std::vector<uint8_t>> whipping_not_allow_setting;
std::map<uint8_t, uint8_t> whipping_danegrous_settings;
WorkSettings *cleaning = new WorkSettings();
WorkSettings *fast_clean = new WorkSettings();
WorkSettings *standard_clean = new WorkSettings();
WorkSettings *add_new = new WorkSettings();
WorkSettings *dummy = new WorkSettings();
SharedPtrGlobal<WorkSettings> actual;

std::vector<QLabel *> listRollingObject;
std::vector<QPushButton *> listRollingObjectButton;
ErrorManager *errorSystem = new ErrorManager();
QStringList ErrorDescription;
QString customColor = "rgba(126, 191, 255, 255)";
QString exit_file_name_lang_global;
FrameQueue serialFifo;
std::string keyboardReturn;
std::vector<std::string> promptListKeyboard;

GlassElement *actualSelectedGlass = nullptr;
GlassElementsList *glassList = nullptr;
RecipeElementList *recipesMillingList = nullptr;
RecipeElementList *recipesWhippingList = nullptr;
RecipeElementList *recipesCuttingList = nullptr;

std::atomic<bool> serviceEnable{false};
std::atomic<bool> costructorEnable{false};
std::atomic<bool> advancedUserEnabled{false};
std::atomic<bool> screenshotEnable{false};

std::atomic<bool> usbMount{false};
std::atomic<bool> mmcMount{false};
std::atomic<bool> forceFwUpdate{false};
std::atomic<bool> forceFwUpdateSend{false};
std::atomic<bool> fwUpdateStarted{false};

pthread_mutex_t serialFifoMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t rollingObjectMutex = PTHREAD_MUTEX_INITIALIZER;

std::atomic<bool> usbWifiDongleMounted{false};
std::atomic<bool> wifiConnect{false};

std::atomic<bool> startFromTcp{false};
std::atomic<uint8_t> tcpRecipeType{0};
std::atomic<bool> canStartRemoteRecipe{false};
std::atomic<bool> flag_a_0{false}, flag_a_1{false}, flag_a_2{false}, flag_a_3{false}, flag_a_4{false},
    flag_a_5{false}, flag_a_6{false};
std::atomic<bool> flag_b_0{false}, flag_b_1{false}, flag_b_2{false}, flag_b_3{false}, flag_b_4{false},
    flag_b_5{false}, flag_b_6{false};
std::atomic<int8_t> CommandStateVariable[127];

std::atomic<uint64_t> lastUserEventOccurred{0};
std::atomic<bool> enableScreenSaver{true};
// Counts nested holds. It is a plain int, so holdScreenSaver and releaseScreenSaver must both run
// on the GUI thread.
static int screenSaverHolds = 0; // GUI thread only

// Each call adds one hold and disables the screen saver; every call needs a matching
// releaseScreenSaver.
void holdScreenSaver()
{
    ++screenSaverHolds;
    enableScreenSaver = false;
}

// Drops one hold, never going below zero, and re-enables the screen saver only when no hold
// remains. For example, after two holds the first release returns false and the second returns
// true. A release with no holds still re-enables it and returns true.
bool releaseScreenSaver()
{
    if (screenSaverHolds > 0)
        --screenSaverHolds;
    if (screenSaverHolds > 0)
        return false;
    enableScreenSaver = true;
    return true;
}

bool SubWindowReturnStatus = false;
int8_t keyboardStatus = 0;
int portionMeasureUnit = 0;
bool cascadeClose = false;
bool reworkSet = false;
std::atomic<bool> ErrorWindowFlag{false};
bool changefilter = false;
std::atomic<bool> displayError{false};
std::atomic<bool> comunicationErrorDisplayed{false};

std::atomic<uint8_t> actualFunc{0}, actualDir{0}, actualCutSpeed{0}, actualImmSpeed{0}, actualPortion{0},
    actualPortionWorked{0}, actualPression{0};

std::atomic<bool> error_2_onetime{false}, error_8_onetime{false}, error_9_onetime{false},
    errorshow_onetime{false};

// Zeroes the six other live values along with the new function, so a new procedure does not show
// the previous one's direction, speeds, portion or pressure.
void setProcedureContext(uint8_t func)
{
    actualFunc = func;
    actualDir = 0;
    actualCutSpeed = 0;
    actualImmSpeed = 0;
    actualPortion = 0;
    actualPortionWorked = 0;
    actualPression = 0;
}

// Clears the one-time markers so errors 2, 8 and 9 and the error display can be raised again.
void reset_errori()
{
    qDebug() << "RESETTO variabili error_x_one_time >>>> E2 E8 E9";
    error_2_onetime = false;
    error_8_onetime = false;
    error_9_onetime = false;
    errorshow_onetime = false;
}

// Only indexes 0..8 hold speeds here, and the remaining slots are 0. cutspeed_max starts at 8, the
// last filled index.
int rpmSpeedTable[20] = {0, 200, 500, 1000, 1500, 2000, 2500, 3000, 3500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
int cutspeed_max = 8;
// Nine entries, one per speed index 0..8; index 0 is 0.
const double immersionSpeedTable[9] = {0, 0.51, 0.56, 0.8, 1.0, 1.6, 2.0, 4.35, 5.65};

// Degrees Celsius by the controller's raw 7-bit temperature value (thermistor curve,
// monotone cubic between the calibration anchors).
const double temperatureConversionTable[128] = {
    345.499383860625, 194.233083661695, 169.429242, 149.290993,
    133.264375, 120.795429, 111.330193, 104.314708,
    99.195014, 95.41715, 92.42715620549, 89.696105,
    87.062766, 84.524729, 82.079582, 79.724913,
    77.458309, 75.277361, 73.179654, 71.162779,
    69.224323, 67.361874, 65.57302, 63.85535,
    62.206453, 60.623915, 59.105326, 57.648273,
    56.250346, 54.909131, 53.622218, 52.387195,
    51.201649, 50.063169, 48.969344, 47.917761,
    46.906009, 45.931676, 44.99235, 44.085619,
    43.209072, 42.360297, 41.536882, 40.736415,
    39.956485, 39.194679, 38.448587, 37.715796,
    36.993894, 36.28047, 35.573112, 34.869408,
    34.166946, 33.463315, 32.756103, 32.042898,
    31.321288, 30.588862, 29.843208, 29.081913,
    28.302567, 27.502757, 26.680072, 25.832099,
    24.9564281996148, 24.078359, 23.223944, 22.391897,
    21.580934, 20.789768, 20.017115, 19.261689,
    18.522204, 17.797376, 17.085919, 16.386548,
    15.697977, 15.018921, 14.348095, 13.684213,
    13.02599, 12.37214, 11.721378, 11.072419,
    10.423978, 9.774769, 9.123506, 8.468905,
    7.80968, 7.144545, 6.472216, 5.791406,
    5.100832, 4.399206, 3.685244, 2.957661,
    2.21517, 1.456488, 0.680327868029337, -0.148180021456767,
    -1.136509, -2.092522, -3.02677, -3.9498,
    -4.872163, -5.804407, -6.75708, -7.740733,
    -8.765914, -9.843171, -10.983055, -12.196114,
    -13.492898, -14.883954, -16.379832, -17.991082,
    -19.728252, -21.601891, -23.622548, -25.800773,
    -28.147113, -30.672119, -33.38634, -36.300323,
    -39.424619, -42.769776, -46.3463437836309, -55.8621708031496,
};

// Motor current in amperes by the controller's raw 7-bit absorption value.
const double absorptionConversionTable[128] = {
    0.01, 0.21, 0.43, 0.64,
    0.86, 1.07, 1.29, 1.5,
    1.72, 1.94, 2.15, 2.37,
    2.58, 2.8, 3.02, 3.23,
    3.45, 3.66, 3.88, 4.1,
    4.31, 4.53, 4.75, 4.96,
    5.18, 5.39, 5.61, 5.83,
    6.04, 6.26, 6.47, 6.69,
    6.91, 7.12, 7.34, 7.55,
    7.77, 7.99, 8.2, 8.42,
    8.63, 8.85, 9.07, 9.28,
    9.5, 9.71, 9.93, 10.15,
    10.36, 10.58, 10.8, 11.01,
    11.23, 11.44, 11.66, 11.88,
    12.09, 12.31, 12.52, 12.74,
    12.96, 13.17, 13.39, 13.6,
    13.82, 14.04, 14.25, 14.47,
    14.68, 14.9, 15.12, 15.33,
    15.55, 15.77, 15.98, 16.2,
    16.41, 16.63, 16.85, 17.06,
    17.28, 17.49, 17.71, 17.93,
    18.14, 18.36, 18.57, 18.79,
    19.01, 19.22, 19.44, 19.66,
    19.87, 20.09, 20.3, 20.52,
    20.74, 20.95, 21.17, 21.38,
    21.6, 21.82, 22.03, 22.25,
    22.47, 22.68, 22.9, 23.11,
    23.33, 23.55, 23.76, 23.98,
    24.19, 24.41, 24.63, 24.84,
    25.06, 25.27, 25.49, 25.71,
    25.92, 26.14, 26.36, 26.57,
    26.79, 27.0, 27.22, 27.44,
};

std::atomic<bool> machineCloseOk{false}, oringPresence{false}, hardContent{false}, machineReady{false},
    millingOn{false}, fullGlass{false}, hardwareMachineError{false};
std::atomic<bool> working{false}, cutRelease_flag_a{false}, cutRelease_flag_b{false}, glassPresence{false},
    machineOpen45{false}, machineOpen{false}, glassBigPresence{false};
std::atomic<uint8_t> actualStep{0};

bool lidClosed()
{
    return machineOpen;
}
std::atomic<bool> fwNotFound{false};
std::atomic<bool> firstResponseHandshakeRecieved{false};
std::atomic<uint32_t> serialComunicationError{0};
std::atomic<uint32_t> statusPollsUnanswered{0};
std::atomic<uint8_t> actualTemperature{0};
std::atomic<uint8_t> actualAbsorption{0};
std::atomic<uint16_t> actualSensorState{0};
std::atomic<uint32_t> actualTreePosition{0};
std::atomic<int> actualWaitProgress{0};
std::atomic<bool> requestSensorState{false};
std::atomic<bool> requestTreePosition{false};

std::atomic<int8_t> setMillingFlag{0}, setEmulsionFlag{0}, startRunningFlag{0}, stopRunningFlag{0};
std::atomic<int8_t> cutReleaseCmdSend{0}, cutCleanCmdSend{0}, stopReleaseCmdSend{0}, setGlassDimensionCmdSend{0};
std::atomic<int8_t> setCustomClean{0};
std::atomic<int8_t> startUpdateFirmware{0}, endUpdateFirmware{0};
std::atomic<int8_t> getBladeMountState{0};
// Starts unknown. waitStateVar(0x74) and resetStateVar set it back to unknown, so a value left
// from an earlier request is not taken as the new answer.
std::atomic<uint16_t> bladeMountState{BLADE_MOUNT_STATE_UNKNOWN};
// Set back to unknown by waitStateVar(0x75) and resetStateVar, so a residual step from an earlier
// request is not taken as the new answer.
std::atomic<uint16_t> retrivedResidualStep{RESIDUAL_STEP_UNKNOWN};

namespace {
// The outcome flag that a command id completes, or null for ids without one.
std::atomic<int8_t> *flagOf(uint8_t id)
{
    // Ids 0x30 and 0x75 have no flag here; waitStateVar handles them directly. startUpdateFirmware
    // and endUpdateFirmware are in allFlags, but no id maps to them, so setStateVar,
    // giveUpStateVar and lateAnswerStateVar never change them.
    switch (id) {
    case 0x01: return &setMillingFlag;
    case 0x02: return &setEmulsionFlag;
    case 0x03: return &startRunningFlag;
    case 0x04: return &stopRunningFlag;
    case 0x0A: return &cutReleaseCmdSend;
    case 0x0B: return &cutCleanCmdSend;
    case 0x0C: return &stopReleaseCmdSend;
    case 0x0F: return &setGlassDimensionCmdSend;
    case 0x11: return &setCustomClean;
    case 0x74: return &getBladeMountState;
    default: return nullptr;
    }
}

// Every flag that checkWaitStateVar and resetStateVar walk. The position of each flag here fixes
// the index of its unanswered mark. Every flag flagOf returns is in this list, so unansweredOf
// never returns null for them.
std::atomic<int8_t> *const allFlags[] = {&setMillingFlag, &setEmulsionFlag, &startRunningFlag, &stopRunningFlag,
    &cutReleaseCmdSend, &cutCleanCmdSend, &stopReleaseCmdSend, &setGlassDimensionCmdSend, &setCustomClean,
    &startUpdateFirmware, &endUpdateFirmware, &getBladeMountState};
constexpr size_t FLAG_COUNT = sizeof(allFlags) / sizeof(allFlags[0]);

// Beside each outcome flag: its failure was a give-up with no answer.
std::atomic<bool> unansweredFlags[FLAG_COUNT];

// Linear search by address over the twelve flags. It returns null only for a flag that is not in
// allFlags.
std::atomic<bool> *unansweredOf(const std::atomic<int8_t> *flag)
{
    for (size_t i = 0; i < FLAG_COUNT; ++i)
        if (allFlags[i] == flag)
            return &unansweredFlags[i];
    return nullptr;
}
} // namespace

// For an id with a flag, this clears the unanswered mark and sets the flag to 0 (pending); 0x74
// also forgets the blade mount state. 0x30 sets both firmware flags to 0, and 0x75 forgets the
// residual step. Any other id changes nothing.
void waitStateVar(uint8_t cmdSend)
{
    if (std::atomic<int8_t> *flag = flagOf(cmdSend)) {
        *unansweredOf(flag) = false;
        *flag = 0;
        if (cmdSend == 0x74)
            bladeMountState = BLADE_MOUNT_STATE_UNKNOWN;
        return;
    }
    if (cmdSend == 0x30) {
        startUpdateFirmware = 0;
        endUpdateFirmware = 0;
    } else if (cmdSend == 0x75) {
        retrivedResidualStep = RESIDUAL_STEP_UNKNOWN;
    }
}

// Records an answer as 1 for success or -1 for failure and clears the mark, so a refusal does not
// count as unanswered. Ids without a flag are ignored.
void setStateVar(uint8_t cmdSend, bool state)
{
    if (std::atomic<int8_t> *flag = flagOf(cmdSend)) {
        *unansweredOf(flag) = false;
        *flag = state ? 1 : -1;
    }
}

// Fails the command because no answer came. stateVarUnanswered can then tell this apart from a
// refusal, and lateAnswerStateVar can still turn it into success.
void giveUpStateVar(uint8_t cmdSend)
{
    // The mark first: whoever sees the flag fail sees it.
    if (std::atomic<int8_t> *flag = flagOf(cmdSend)) {
        *unansweredOf(flag) = true;
        *flag = -1;
    }
}

// True only when the flag is -1 and marked. A -1 written by setStateVar has its mark cleared, so
// it reads false here.
bool stateVarUnanswered(uint8_t cmdSend)
{
    const std::atomic<int8_t> *flag = flagOf(cmdSend);
    return flag && *flag == -1 && *unansweredOf(flag);
}

// Turns a given-up flag into success at most once. The compare-exchange clears the mark only if it
// is set, so when two late answers race, just one returns true and writes 1. A flag that was never
// given up, or an id with no flag, gives false.
bool lateAnswerStateVar(uint8_t cmdSend)
{
    std::atomic<int8_t> *flag = flagOf(cmdSend);
    if (!flag)
        return false;
    std::atomic<bool> *mark = unansweredOf(flag);
    bool expected = true;
    if (!mark->compare_exchange_strong(expected, false))
        return false;
    *flag = 1;
    return true;
}

// False while any flag in allFlags is 0, including the firmware flags that waitStateVar(0x30) sets
// to 0. Success and failure both count as done. For example, after waitStateVar(0x01) this returns
// false until setStateVar or giveUpStateVar is called for 0x01.
bool checkWaitStateVar()
{
    for (std::atomic<int8_t> *flag : allFlags)
        if (*flag == 0)
            return false;
    return true;
}

// Marks every flag done (1) and clears every unanswered mark. It also makes the blade mount state
// and residual step unknown, and clears working, fwNotFound, millingOn, fullGlass and both
// cut-release flags. A command still pending therefore no longer keeps checkWaitStateVar false.
void resetStateVar()
{
    for (std::atomic<int8_t> *flag : allFlags)
        *flag = 1;
    for (std::atomic<bool> &unanswered : unansweredFlags)
        unanswered = false;
    bladeMountState = BLADE_MOUNT_STATE_UNKNOWN;
    retrivedResidualStep = RESIDUAL_STEP_UNKNOWN;
    working = false;
    fwNotFound = false;
    millingOn = false;
    fullGlass = false;
    cutRelease_flag_a = false;
    cutRelease_flag_b = false;
}
