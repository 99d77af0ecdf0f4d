#ifndef CLEANINGTIMETABLE_H
#define CLEANINGTIMETABLE_H

// The times of the automatic cleaning programmes: seconds of one cycle for each
// of the 37 time-table indexes, built in and replaceable from the file
// "/home/root/customcleaning.csv"; and the programme code sent to the controller
// with CMD_CUSTOM_CLEAN. The controller simulator times its programmes with the
// same built-in table.

#include <array>
#include <cstdint>

class CleaningTimeTable
{
public:
    static constexpr int SIZE = 37;
    using Times = std::array<float, SIZE>;

    // Seconds of one cycle by index; index 0 is kept but never used.
    static const Times &builtIn();

    // Index of a programme: immersion (0-5) + 1 + 6 x cleaning type (0-2) with a
    // big glass (1-18), that + 18 with a small one (19-36).
    static int index(int cleaningType, int immersion, bool bigGlass);

    // Code of a programme: its index, plus 36 with air flow (pressure type
    // 127), in seven bits: 1-36 without air, 37-72 with air flow.
    static uint8_t code(int cleaningType, int immersion, bool bigGlass, uint8_t pressionType);

    // The index a code 1-72 times its programme with (the code less 36 above
    // 36); -1 for any other code.
    static int indexOfCode(int code);

    // The built-in times with those of the file laid over them. The file holds
    // comma-separated fields in index order, lines counting only as separators
    // (a blank line is one empty field). Each field is a decimal number in
    // seconds; a field that is empty, not a number, or not above 0 and at most
    // 3600 keeps the built-in value at its position, and fields after the 37th
    // are ignored. A missing file gives the built-in table (a debug line).
    static Times load();
};

#endif // CLEANINGTIMETABLE_H
