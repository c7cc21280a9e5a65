/*
 * Defines the constant name and picture tables declared in ColorTable.h; each is a fixed-size
 * array of string literals that callers read by plain index, with no lookup or checking here.
 */
#include "ColorTable.h"

// Index 0 to 11; the same index selects this colour's three pictures in g_strColorBmp.
const char* const g_strColorName[kColorNameCount] = {
    "Cyan", "Magent", "Yellow", "Black", "Orange", "Red",
    "Blue", "L_Black", "Green", "F_Red", "L_Cyan", "L_Magent",
};

// Twelve colours times three pictures fill indexes 0 to 35, so the empty picture is index 36; for
// example Black, colour 3, has its plain picture at 9.
const char* const g_strColorBmp[kColorBmpCount] = {
    ":/background/C.bmp",  ":/background/c_h.bmp",  ":/background/c_n.bmp",
    ":/background/M.bmp",  ":/background/m_h.bmp",  ":/background/m_n.bmp",
    ":/background/Y.bmp",  ":/background/y_h.bmp",  ":/background/y_n.bmp",
    ":/background/K.bmp",  ":/background/k_h.bmp",  ":/background/k_n.bmp",
    ":/background/OR.bmp", ":/background/or_h.bmp", ":/background/or_n.bmp",
    ":/background/R.bmp",  ":/background/r_h.bmp",  ":/background/r_n.bmp",
    ":/background/B.bmp",  ":/background/b_h.bmp",  ":/background/b_n.bmp",
    ":/background/Lk.bmp", ":/background/lk_h.bmp", ":/background/lk_n.bmp",
    ":/background/g.bmp",  ":/background/g_h.bmp",  ":/background/g_n.bmp",
    ":/background/fr.bmp", ":/background/fr_h.bmp", ":/background/fr_n.bmp",
    ":/background/LC.bmp", ":/background/c_h.bmp",  ":/background/c_n.bmp",
    ":/background/lm.bmp", ":/background/m_h.bmp",  ":/background/m_n.bmp",
    ":/background/null.bmp",
};

// Its order is not that of g_strColorName, so a colour index and a channel index are not
// interchangeable.
const char* const g_strChannelName[kChannelNameCount] = {
    "C", "M", "Y", "K", "W1", "W2", "V1", "V2", "B", "Lk", "G", "Fr", "W",
};

// Its order differs from both g_strColorName and g_strChannelName.
const char* const g_strColorIcon[kColorIconCount] = {
    ":/icon/Resources/images/color_c.png", ":/icon/Resources/images/color_m.png",
    ":/icon/Resources/images/color_y.png", ":/icon/Resources/images/color_k.png",
    ":/icon/Resources/images/color_lc.png", ":/icon/Resources/images/color_lm.png",
    ":/icon/Resources/images/spotor.png",  ":/icon/Resources/images/spotr.png",
    ":/icon/Resources/images/spotb.png",   ":/icon/Resources/images/spotlk.png",
    ":/icon/Resources/images/spotg.png",   ":/icon/Resources/images/spotfr.png",
    ":/icon/Resources/images/spotb.png",
};

// Index i gives the text of number i + 1.
const char* const g_strHeadNumber[kHeadNumberCount] = {"1", "2", "3", "4", "5", "6", "7", "8"};

// Index 0 is the left suffix, 1 the right.
const char* const g_strSideSuffix[kSideSuffixCount] = {"_l", "_r"};
