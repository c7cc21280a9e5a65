#pragma once

// The record that travels with every request to the print engine and every answer from it:
// a small typed payload, a sequence number for maintenance commands and result codes.
// One component holds it at a time; it has no lock.

#include <QMetaType>

#include <cstdlib>
#include <cstring>

class _stuTransParam
{
public:
    // Payload kinds (nDataType).
    enum DataType { TypeDouble = 0, TypeInt = 1, TypeByte = 2, TypePointer = 3 };

    int nDataType = 0;
    int nDataCount = 0;   // elements in pData; 0 = no payload
    void* pData = nullptr; // owned; zero-filled on allocation
    int nSeqNo = 0;        // given to maintenance commands by the spooler
    int nReturnCode[4] = {0, 0, 0, 0};

    _stuTransParam() = default;
    ~_stuTransParam() { Release(); }

    // The record owns its payload: a copy would free it twice.
    _stuTransParam(const _stuTransParam&) = delete;
    _stuTransParam& operator=(const _stuTransParam&) = delete;

    // A fresh zeroed payload of count elements of the kind; all result words back to 0;
    // nSeqNo is kept. A kind outside 0..3 gives no payload. A negative count counts as 0.
    // Returns false only when the payload could not be allocated (the record then has none).
    bool Init(int count, int kind)
    {
        Release();
        for (int& code : nReturnCode)
            code = 0;
        nDataType = kind;
        nDataCount = count < 0 ? 0 : count;
        const size_t size = ElementSize(kind);
        if (nDataCount == 0 || size == 0)
            return true;
        pData = std::calloc(size_t(nDataCount), size);
        if (!pData) {
            nDataCount = 0;
            return false;
        }
        m_payloadBytes = size_t(nDataCount) * size;
        return true;
    }

    // Frees the payload (never what pointer elements point to).
    void Release()
    {
        std::free(pData);
        pData = nullptr;
        nDataCount = 0;
        m_payloadBytes = 0;
    }

    // Result word index (0..3); 0 for an index outside.
    int GetResult(int index) const
    {
        return index >= 0 && index < 4 ? nReturnCode[index] : 0;
    }

    // Stores code only into a word that still holds 0, so the first failure along a
    // request's path is the one the requester sees. False only for an index outside 0..3.
    bool SetResult(int index, int code)
    {
        if (index < 0 || index >= 4)
            return false;
        if (nReturnCode[index] == 0)
            nReturnCode[index] = code;
        return true;
    }

    int GetSeqNo() const { return nSeqNo; }
    void SetSeqNo(int seqNo) { nSeqNo = seqNo; }

    // Typed accessors: false, and nothing changed, on a kind mismatch or an index outside
    // the payload.
    bool GetDouble(double* out, int index) const { return Get(TypeDouble, out, index); }
    bool SetDouble(double value, int index) { return Set(TypeDouble, value, index); }
    bool GetInt(int* out, int index) const { return Get(TypeInt, out, index); }
    bool SetInt(int value, int index) { return Set(TypeInt, value, index); }
    bool GetPointer(void** out, int index) const { return Get(TypePointer, out, index); }
    bool SetPointer(void* value, int index) { return Set(TypePointer, value, index); }

private:
    size_t m_payloadBytes = 0;

    static size_t ElementSize(int kind)
    {
        switch (kind) {
        case TypeDouble: return sizeof(double);
        case TypeInt: return sizeof(int);
        case TypeByte: return 1;
        case TypePointer: return sizeof(void*);
        default: return 0;
        }
    }

    // The fields are public: the allocated size, not nDataCount alone, bounds every access.
    bool Holds(int kind, size_t elementSize, int index) const
    {
        return nDataType == kind && pData && index >= 0 && index < nDataCount
            && (size_t(index) + 1) * elementSize <= m_payloadBytes;
    }

    template <typename T>
    bool Get(int kind, T* out, int index) const
    {
        if (!out || !Holds(kind, sizeof(T), index))
            return false;
        std::memcpy(out, static_cast<const char*>(pData) + size_t(index) * sizeof(T), sizeof(T));
        return true;
    }

    template <typename T>
    bool Set(int kind, T value, int index)
    {
        if (!Holds(kind, sizeof(T), index))
            return false;
        std::memcpy(static_cast<char*>(pData) + size_t(index) * sizeof(T), &value, sizeof(T));
        return true;
    }
};

static_assert(sizeof(double) == 8 && sizeof(int) == 4 && sizeof(void*) == 8,
              "payload element sizes");

Q_DECLARE_METATYPE(_stuTransParam*)
