#pragma once

#include "CountedInstance.h"
#include "JobPrintRecords.h" // _LAYER_SETTING: the board's own layer format
#include "PrinterParamInfo.h"
#include "Units.h"

#include <QMutex>
#include <QReadWriteLock>
#include <QString>

#include <memory>

class QColorModeCfgParam;
struct _COLOR_MODE_INFO;
class QIniFile;

// The settings store: every printer setting of the printer model in use, loaded from the model's
// printer.ini (program folder + "/ini/" + model folder + "printer.ini").
//
// One process-wide, reference-counted instance per settings file: GetInstance() hands it out with
// one more reference and every holder gives it back once with Release().
//
// Every key of printer.ini has a getter named get_ and the key (get_nPass); a key the program may
// change has a setter named set_ and the key (set_nPass). Keys with a number take it as an index
// (get_XLeftArray(i) for XLeftArray%1); PrinterKeys.def lists them with their kinds. Getters may
// be called from any thread; they take the store's read lock only while they copy the value. A
// setter writes that one key into printer.ini at once (the whole file is rewritten atomically):
// integers in decimal, flags as 0 or 1, reals with exactly four decimals. Only once the file has
// taken the value does the store hold it, so store and file keep agreeing: a setter whose write
// fails returns false and leaves the store as it was. Setters run one at a time, and never
// together with a reload; readers never wait for the disk.
// An index outside the array gives 0 (or -1 for the resolution list) from a getter and false from
// a setter, which then stores nothing. A real that is NaN or infinite is refused with false.
// Lengths are held in inches (Units.h converts); the pages show them in mm or inch.

class QPrinterCfgParam : public CountedInstance<QPrinterCfgParam, 2>
{
    friend class CountedInstance<QPrinterCfgParam, 2>;

public:
    // Result codes of GetInstance() and ReloadInstance().
    static constexpr int kErrSettings = 202;     // printer ID outside 0..250, or a key missing or bad
    static constexpr int kErrFileUnreadable = 204; // the settings file cannot be read or parsed

    // A layerNum outside 0..8 or a cntofres outside 0..64 in printer.ini fails the load with 202.
    static constexpr int kMaxLayers = 8;
    static constexpr int kMaxCount = 64;
    // The layer counts the load takes: nothing may write another, or the next start fails.
    static constexpr bool IsValidLayerCount(int count) { return count >= 0 && count <= kMaxLayers; }

    // The store of settings file nIndex (0: printer.ini, 1: PrinterH1.ini) with one more
    // reference, created and loaded on first use. Null on failure, with the code in *pErr.
    // *pErr is set to 0 when this call created the store, and left untouched when the store
    // already existed, so callers set it to 0 before the call. An nIndex other than 0 or 1 is
    // refused with 202.
    static QPrinterCfgParam* GetInstance(int* pErr, int nIndex);

    // For a holder: reloads the model's file into the same store when the printer ID has changed
    // since it was loaded, and returns the store without adding a reference. On a failed reload
    // (*pErr 204 or 202) or a printer ID outside 0..250 (*pErr 202) the store is emptied to its
    // defaults and still returned. When no store exists yet it does what GetInstance() does.
    static QPrinterCfgParam* ReloadInstance(int* pErr, int nIndex);

    // For every key of PrinterKeys.def a getter, and a setter where it is marked GetSet.
#define PRINTER_KEY(kind, group, key, field, access) \
    printer_kind::kind::Value get_##field() const; \
    PRINTER_SETTER(access, bool set_##field(printer_kind::kind::Value value);)
#define PRINTER_LIST(kind, group, prefix, field, count, access) \
    printer_kind::kind::Value get_##field(int i) const; \
    PRINTER_SETTER(access, bool set_##field(int i, printer_kind::kind::Value value);)
#include "PrinterKeys.def"

    // Setters of keys in PrinterKeys.def marked GetOwnSet.
    bool set_layerNum(int value); // false, and nothing changed, for a count outside 0..8
    bool set_autodeleteprn(const int& value);

    // [BidirReviseDpi%1] SpdRevise%1: dpi is the resolution index, speed the speed index, 0..3
    int get_SpdRevise(int dpi, int speed) const;
    bool set_SpdRevise(int dpi, int speed, int value);

    // [LayerSetting%1]: a copy of layer record i, a zeroed record for an index not held;
    // the setter refuses an index not below layerNum or not below the records held and
    // writes the eleven keys of the record. When one of them fails, the keys already written get
    // their old values back as far as the file takes them, and the old record stays.
    _LAYER_SETTING get_LayerSetting(int i) const;
    bool set_LayerSetting(int i, const _LAYER_SETTING& record);
    // Number of layer records held: the layerNum loaded from printer.ini.
    int get_LayerSettingCount() const;

    // [resolution%1] XDPI, YDPI; -1 for an index outside 0..cntofres-1
    int get_resolutionXDPI(int i) const;
    int get_resolutionYDPI(int i) const;

    // Colour modes of colormodecfg.ini (no key in printer.ini): their number and the name of mode
    // i in lower case; an empty name for an index outside 0..count-1.
    int get_cntofcolormode() const;
    QString get_colorModeName(int i) const;

    // Values that live only while the program runs; never written to a file. Setters return true.
    int getCurCalibrationType() const;
    bool setCurCalibrationType(int value);
    bool getIsJobPrinting() const;
    bool setIsJobPrinting(bool value);
    int getCalibrationSubType() const;
    bool setCalibrationSubType(int value);
    QString getFirmwareFile() const;
    bool setFirmwareFile(QString value);
    QString getWaveformFile() const;
    bool setWaveformFile(QString value);
    bool getRuntimeFlag() const;
    bool setRuntimeFlag(bool value);

private:
    QPrinterCfgParam();
    ~QPrinterCfgParam();
    void OnLastRelease() { Close(); }

    static QPrinterCfgParam* GetInstanceLocked(int* pErr, int nIndex);
    static QString SettingsFilePath(int nPrinterId, int nIndex);
    static bool LoadRecord(const QIniFile& ini, _PRINTER_PARAM_INFO& p);

    int Open(int nIndex);
    void Close();
    void Reset();
    bool LoadAll();
    bool LoadPrinterMode(int nColorMode);
    bool LoadsWithMode(const _COLOR_MODE_INFO& mode) const;

    template <typename T>
    T Read(const T& field) const;
    template <typename Kind>
    typename Kind::Value Get(const PrinterKey<Kind>& key) const;
    template <typename Kind>
    typename Kind::Value GetAt(const PrinterKeyList<Kind>& list, int i) const;
    template <typename Kind>
    bool Set(const PrinterKey<Kind>& key, typename Kind::Value value);
    template <typename Kind>
    bool SetAt(const PrinterKeyList<Kind>& list, int i, typename Kind::Value value);
    template <typename Field, typename Place>
    bool Store(Field value, Place place, const QString& group, const QString& key);
    template <typename Field, typename Value>
    bool Keep(Field& field, Value value);
    int ResolutionAt(int i, int _RESOLUTION_ENTRY::*dpi) const;

    // Held by a setter from its check through the write to the store, and by a reload: what
    // printer.ini holds changes only under it. Taken before m_lock, never the other way round.
    QMutex m_writeMutex;
    // Guards every field below it.
    mutable QReadWriteLock m_lock;
    // Changed only with m_writeMutex held as well, so a setter may write through it unlocked.
    std::unique_ptr<QIniFile> m_pIniFile;
    int m_nLoadedPrinterId = -1;
    QColorModeCfgParam* m_pColorModeCfg = nullptr;
    _PRINTER_PARAM_INFO m_info;
};
