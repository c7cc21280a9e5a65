/*
 * Builds four tables of translated error texts in the constructor and looks codes up in them.
 * GetInstance creates the shared instance under the creation mutex, handing AcquireLocked a
 * factory that yields null when allocation or Initialize fails. GetErrorString reads only the main
 * table. TranslateResultCodes turns the four result codes of a request record into one main text
 * and one combined detail text. After construction nothing here writes the tables again.
 */
#include "QErrorString.h"

#include <new>


QErrorString::QErrorString()
{
    // Placeholder for every index that is given no text below: main codes 10 to 19, 35 to 39, 45
    // to 49, 73 to 79, 89, 92 to 99 and 104 to 109, detail codes 4 to 9 of the first detail table,
    // and the tails of the other two. Such codes come out as this placeholder, not as an unknown
    // code.
    const QString empty = tr("\n--");
    for (QString& s : m_main)
        s = empty;
    for (QString& s : m_sub1)
        s = empty;
    for (QString& s : m_sub2)
        s = empty;
    for (QString& s : m_sub3)
        s = empty;

    // General and print-file failures
    m_main[0] = tr("\n--Err: is timeout!");
    m_main[1] = tr("\n--Err: System has an error!");
    m_main[2] = tr("\n--Err: PC memory allocation is failed.");
    m_main[3] = tr("\n--Err: RIP file's resolution is not supported.");
    m_main[4] = tr("\n--Err: The color's count of Image is not supported.");
    m_main[5] = tr("\n--Err: Image is out of range.\nPlease check the size of the image, Margin and pageHeader of printing.");
    m_main[6] = tr("\n--Err: Printing be terminated.");
    m_main[7] = tr("\n--Err: Belt will be printed outside the media, Please reset the belt width or space with the image.");
    m_main[8] = tr("\n--Err: RIP file can't be opened.");
    m_main[9] = tr("\n--Err: RIP file has an error.");

    // Machine alarms
    m_main[20] = tr("\n--Alarm: Carriage collision protector is still worked.");
    m_main[21] = tr("\n--Alarm: Printer is being manual operation status.");
    m_main[22] = tr("\n--Alarm: Media flatten roller is not on rear position.");
    m_main[23] = tr("\n--Alarm: Process liquor shower is not in position.");
    m_main[24] = tr("\n--Alarm: Pressing machine is not in position.");
    m_main[25] = tr("\n--Alarm: The front media flatness sensor is signaled.");
    m_main[26] = tr("\n--Alarm: The rear media flatness sensor is signaled.");
    m_main[27] = tr("\n--Alarm: The media feed mode is not in auto status.");
    m_main[28] = tr("\n--Alarm: Carriage height value has an exception.");
    m_main[29] = tr("\n--Alarm: No media can be fed.");
    m_main[30] = tr("\n--Alarm: No media can be Rolled back.");
    m_main[31] = tr("\n--Alarm: printer is enforced into manual operation status--No media can be Rolled back.");
    m_main[32] = tr("\n--Alarm: --.");
    m_main[33] = tr("\n--Alarm: --.");
    m_main[34] = tr("\n--Alarm: Belt cleaning sink is not in position.");

    // Head control board
    m_main[40] = tr("\n--Err: Head control board's initialization parameter has an error.");
    m_main[41] = tr("\n--Err: Head control board's initialization is failed.");
    m_main[42] = tr("\n--Err: Setting Head control board Printing parameter is failed.");
    m_main[43] = tr("\n--Err: Setting Head control board working mode is failed.");
    m_main[44] = tr("\n--Err: Print Head command is failed. -- of HCB");

    // Peripherals control board
    m_main[50] = tr("\n--Err: Peripherals control board's Initialization is failed.");
    m_main[51] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: carriage up and down.");
    m_main[52] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: press ink.");
    m_main[53] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: wipe head.");
    m_main[54] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: keeping wet.");
    m_main[55] = tr("\n--Err: Command of Peripherals control board is failed. \n--Act: reading Peripherals status.");
    m_main[56] = tr("\n--Err: Command of Peripherals control board is failed. \n--Act: degas OnOff.");
    m_main[57] = tr("\n--Err: Command of Peripherals control board is failed. \n--Act: belt heater OnOff.");
    m_main[58] = tr("\n--Err: Command of Peripherals control board is failed. \n--Act: belt Cleaning OnOff.");
    m_main[59] = tr("\n--Err: Command of Peripherals control board is failed. \n--Act: brush whirl OnOff.");
    m_main[60] = tr("\n--Err: Command of Peripherals control board is failed. \n--Act: setting Work mode.");
    m_main[61] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: Spraying process liquor.");
    m_main[62] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: pressing.");
    m_main[63] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: resetting negative Pressure.");
    m_main[64] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: belt dryer OnOff.");
    m_main[65] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: Reading the status of carriage Collision protector.");
    m_main[66] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: Reseting the signal of Collision protector.");
    m_main[67] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: reading PCB's working mode.");
    m_main[68] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: reading Peripherals Limit switch.");
    m_main[69] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: reading carriage height.");
    m_main[70] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: flatten roller OnOff.");
    m_main[71] = tr("\n--Err: Command of peripherals control board is failed. \n--Act: Reading flatten roller's status.");
    m_main[72] = tr("\n--Err:");

    // Motion system
    m_main[80] = tr("\n--Err: Moving system's initialization is failed.");
    m_main[81] = tr("\n--Err: Moving system's initialization parameter has an error.");
    m_main[82] = tr("\n--Err: Motor servo driver's resetting is failed.");
    m_main[83] = tr("\n--Err: The movement command is failed.");
    m_main[84] = tr("\n--Err: The command of IsHome is failed.");
    m_main[85] = tr("\n--Err: The command of getting motor's position is failed.");
    m_main[86] = tr("\n--Err: The command of reading the Status of Carriage height limit switch is failed.");
    m_main[87] = tr("\n--Err: The movement of Carriage up and down is failed.");
    m_main[88] = tr("\n--Err: The movement is interrupted.");

    // Data transfer card, safety door, data engine
    m_main[90] = tr("\n--Err: The data transfer card's initialization is failed.");
    m_main[91] = tr("\n--Alarm: The safety door is not closed.");
    m_main[100] = tr("\n--Err: The data engine module's initialization is failed.");
    m_main[101] = tr("\n--Err: The data engine module_0's creating is failed.");
    m_main[102] = tr("\n--Err: The data engine module_1's creating is failed.");
    m_main[103] = tr("\n--Err: The data Processing has an error.");

    // Texts of the second result code of a record, which TranslateResultCodes takes as r1 and puts
    // first in the detail text.
    m_sub1[0] = tr("\n--QWBPrinter waiting function is timeout!");
    m_sub1[1] = tr("\n--operation parameter has an error!");
    m_sub1[2] = tr("\n--Job list's status accessing is failed.");
    m_sub1[3] = tr("\n--Creating work threads is failed.");

    // Texts of the third result code (r2), appended after the r1 text.
    m_sub2[0] = tr("\n--ActProcess is not Initialized.");
    m_sub2[1] = tr("\n--ActProcess memory allocated is failed.");
    m_sub2[2] = tr("\n--Move System Paramter initialization is failed.");
    m_sub2[3] = tr("\n--Data Transfer Initialization is failed.");
    m_sub2[4] = tr("\n--Head Control Board Initialization is failed.");
    m_sub2[5] = tr("\n--Head Board Communication parameter has an error.");
    m_sub2[6] = tr("\n--DataBuilder is not Initialized.");
    m_sub2[7] = tr("\n--DataBuilder memory allocated is failed.");

    // Texts of the fourth result code (r3), appended last.
    m_sub3[0] = tr("\n--CommProtocol memory allocated is failed.");
    m_sub3[1] = tr("\n--communicate with head control board is failed");
}

QErrorString::~QErrorString() = default;

QErrorString* QErrorString::GetInstance()
{
    // The mutex is held across the whole AcquireLocked call, including the factory below, so
    // concurrent first callers are serialised.
    QMutexLocker locker(&CreationMutex());
    return AcquireLocked(0, [] {
        // The nothrow new gives null instead of throwing when memory runs out, so both an
        // allocation failure and a failed Initialize reach the caller as null.
        QErrorString* pNew = new (std::nothrow) QErrorString();
        // With the Initialize below, which always returns 0, this cleanup branch is not taken.
        if (pNew && pNew->Initialize() != 0) {
            pNew->DeInitialize();
            delete pNew;
            // The cast gives both returns of the lambda the same type, QErrorString*, so its
            // return type can be deduced.
            return static_cast<QErrorString*>(nullptr);
        }
        return pNew;
    });
}

// Nothing to set up; the tables are already filled by the constructor.
int QErrorString::Initialize()
{
    return 0;
}

// Nothing to release; it also runs on the last release through OnLastRelease.
void QErrorString::DeInitialize()
{
}

// MainCount is 110, so code 110 fails both tests and, like 0 and negative codes, falls through to
// the last return.
QString QErrorString::GetErrorString(int code) const
{
    if (code >= 1 && code < MainCount)
        return m_main[code];
    if (code > MainCount)
        return tr("--unknown error code");
    return tr("error code is exception.");
}

// Both outputs are cleared first, so a slot that holds NoCode, 0 or exactly its table's count
// leaves its part empty instead of keeping the caller's old text. For example r0 = 5, r1 = 255, r2
// = 3, r3 = 1 gives the main text m_main[5] and the detail text m_sub2[3] followed by m_sub3[1].
void QErrorString::TranslateResultCodes(int r0, int r1, int r2, int r3, QString& strMain, QString& strDetail) const
{
    strMain.clear();
    strDetail.clear();

    // The NoCode test must come first: 255 is above MainCount and above every detail count, so
    // without it an empty slot would come out as an unknown code.
    if (r0 != NoCode) {
        // An r0 of 120 fails the table test and takes the next branch, giving "--Unknown error:
        // 120, 1, 255, 255" with all four raw codes when r1 is 1 and the rest are empty.
        if (r0 >= 1 && r0 < MainCount)
            strMain = m_main[r0];
        else if (r0 > MainCount)
            strMain = tr("--Unknown error: %1, %2, %3, %4\n").arg(r0).arg(r1).arg(r2).arg(r3);
    }
    // The r1 text replaces strDetail, and r2 and r3 append to it, so the details read in code
    // order. An unknown r1 still lets the r2 and r3 texts follow.
    if (r1 != NoCode) {
        if (r1 >= 1 && r1 < Sub1Count)
            strDetail = m_sub1[r1];
        else if (r1 > Sub1Count)
            strDetail = tr("--unknown error code_1\n");
    }
    // Appends, so an r1 of NoCode leaves this text at the start of the detail.
    if (r2 != NoCode) {
        if (r2 >= 1 && r2 < Sub2Count)
            strDetail += m_sub2[r2];
        else if (r2 > Sub2Count)
            strDetail += tr("--unknown error code_2\n");
    }
    // Appended last. Like the others, a code equal to Sub3Count (40) adds nothing.
    if (r3 != NoCode) {
        if (r3 >= 1 && r3 < Sub3Count)
            strDetail += m_sub3[r3];
        else if (r3 > Sub3Count)
            strDetail += tr("--unknown error code_3\n");
    }
}
