#ifndef ACCESSCODES_H
#define ACCESSCODES_H

// Access codes of the marker files on the USB stick. A marker unlocks its mode
// when the first line of the file starts with its code (case-sensitive). The
// service technician's copy of this table is docs/service.md.
//
//   marker files                       mode(s) unlocked
//   advancedUser, advancedUser.txt     advanced user
//   service, service.txt               service
//   builder, builder.txt               builder and service
//   screenshot, screenshot.txt         screenshot (key S saves the screen)
#define ACCESS_CODE_ADVANCED_USER "AU-7kQ2#xLm9Pz"
#define ACCESS_CODE_SERVICE "SV-4tW8!zR2nQe"
#define ACCESS_CODE_BUILDER "BD-9xH3$uE6vJw"
#define ACCESS_CODE_SCREENSHOT "SC-2mF7%bT5yGk"

#endif // ACCESSCODES_H
