#pragma once

#include "CountedInstance.h"

#include <QObject>
#include <QString>

class _stuTransParam;

// Translated texts of the board's and the board library's error and alarm codes: a main table
// indexed by the main error code and three detail tables for the further result codes of a
// request record. The texts are taken in the language installed when the instance is created.
// One process-wide instance, reference counted like the other UI singletons.
class QErrorString : public QObject, public CountedInstance<QErrorString>
{
    friend class CountedInstance<QErrorString>;

    Q_OBJECT

public:
    static constexpr int MainCount = 110;
    static constexpr int Sub1Count = 10;
    static constexpr int Sub2Count = 40;
    static constexpr int Sub3Count = 40;
    // A result code slot holding this value carries no code.
    static constexpr int NoCode = 255;

    static QErrorString* GetInstance();
    int Initialize();
    void DeInitialize();

    // Text of a main error code: 1 to 109 from the table, 111 and above "--unknown error code",
    // 0, negative codes and 110 "error code is exception.".
    QString GetErrorString(int code) const;

    // Main and detail texts of the four result codes of a request record; false only for a null
    // record. Works with any record type offering GetResult(int).
    template <class Param = _stuTransParam>
    bool TranslateErrorCode(const Param* pParam, QString& strMain, QString& strDetail) const
    {
        if (!pParam)
            return false;
        TranslateResultCodes(pParam->GetResult(0), pParam->GetResult(1), pParam->GetResult(2),
                             pParam->GetResult(3), strMain, strDetail);
        return true;
    }

    // The same on the four result codes themselves.
    void TranslateResultCodes(int r0, int r1, int r2, int r3, QString& strMain, QString& strDetail) const;

private:
    void OnLastRelease() { DeInitialize(); }
    QErrorString();
    ~QErrorString() override;

    QString m_main[MainCount];
    QString m_sub1[Sub1Count];
    QString m_sub2[Sub2Count];
    QString m_sub3[Sub3Count];
};
