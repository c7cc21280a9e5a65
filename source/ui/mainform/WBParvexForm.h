#pragma once

// The main window's form (Ui_WBParvexClass, built from WBParvex.ui). The main window holds one by
// value; the user log and the job page reach its widgets through a pointer to it.
#include "ui_WBParvex.h"
