#ifndef BACKLIGHT_H
#define BACKLIGHT_H

// The display backlight is the text file
// "/sys/class/backlight/backlight.8/brightness". The board has it; under a
// desktop target root this makes its folder, so the level can be written and read
// back like on the board. Does nothing on the board.
void prepareBacklight();

#endif // BACKLIGHT_H
