#pragma once

// Names and pictures of the ink colours and channels. Constant for the whole run; read by index.
//
// g_strColorName: colour names as the ink barrels carry them; matched exactly (case-sensitive),
//   so "Magenta" matches nothing.
// g_strColorBmp: three barrel backgrounds per colour of g_strColorName, at 3 * colour (plain),
//   3 * colour + 1 ("_h") and 3 * colour + 2 ("_n"), then the empty picture at the end. The
//   light colours share their "_h" and "_n" pictures with cyan and magenta.
// g_strChannelName: short channel names indexed by the colour code the settings store keeps
//   per channel (0 to 12).

constexpr int kColorNameCount = 12;
constexpr int kColorBmpCount = 37;
constexpr int kChannelNameCount = 13;
constexpr int kColorIconCount = 13;
constexpr int kHeadNumberCount = 8;
constexpr int kSideSuffixCount = 2;

extern const char* const g_strColorName[kColorNameCount];
extern const char* const g_strColorBmp[kColorBmpCount];
extern const char* const g_strChannelName[kChannelNameCount];
extern const char* const g_strColorIcon[kColorIconCount];
extern const char* const g_strHeadNumber[kHeadNumberCount];
extern const char* const g_strSideSuffix[kSideSuffixCount];
