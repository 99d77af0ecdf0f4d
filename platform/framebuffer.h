#ifndef FRAMEBUFFER_H
#define FRAMEBUFFER_H

// The display's frame buffer "/dev/fb0". On the board the kernel keeps it; under a
// desktop target root this writes the program's current picture there (raw
// 32-bit pixels, 0xAARRGGBB in the machine's byte order, 480 x 272 rows), so that
// a copy of "/dev/fb0" holds what the operator sees. Does nothing on the board.
void refreshFrameBuffer();

#endif // FRAMEBUFFER_H
