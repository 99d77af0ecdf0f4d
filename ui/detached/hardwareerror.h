#ifndef HARDWAREERROR_H
#define HARDWAREERROR_H

// A table of controller error texts and pictures by error code (code k is the
// k-th entry added) and a popup of the current code's text, shown at most once
// per change of code and at most once a minute.
//
// A producer on any thread stores the latest code with setErrorCode(); a caller
// on the GUI thread calls displayError() periodically.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class HardwareError
{
public:
    HardwareError();

    // Appends the text and picture (may be empty) of the next code: 1, 2, ...
    void addError(QString value, QString resource);
    void setErrorCode(unsigned char value);
    // Forgets the current and the last seen code; the one-minute limit still runs.
    void resetState();
    // Shows the current code's text (modal) when it is new and the last message
    // is more than 60 s old; a new code within the minute is only marked seen.
    void displayError();

    // Seconds since the epoch; time() unless a test sets its own clock.
    void setClock(std::function<uint64_t()> clock);

private:
    std::vector<QString> listError;
    std::vector<QString> listResoruce;
    uint64_t lastErrorNotification = 0;
    std::atomic<uint8_t> actualErrorCode{0};
    uint8_t previousErrorCode = 0;
    std::function<uint64_t()> now;
};

#endif // HARDWAREERROR_H
