#pragma once

// A board record that more than one place changes (the board-data record: print settings and
// factory pages; the UV word; the user-set record) is changed by reading the board's current
// record, letting the caller change its own bytes and writing it back, all under one process-wide
// lock, so no writer puts back a stale copy of another's bytes.

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <mutex>
#include <utility>

enum class BoardRecordResult { Ok, ReadFailed, WriteFailed };

// The one lock every record's read and read-modify-write takes.
std::mutex& BoardRecordLock();

// Calls: using Record; static bool Get(Record&); static bool Set(Record&).
template <typename Calls>
class BoardRecord
{
public:
    using Record = typename Calls::Record;

    // Reads the board's record into rec; false, and rec untouched, when the board refused.
    static bool Read(Record& rec)
    {
        std::lock_guard<std::mutex> lock(BoardRecordLock());
        Record read{};
        if (!Calls::Get(read))
            return false;
        rec = read;
        return true;
    }

    // Read, edit, write, all under the one lock that every record's helpers share. So edit only
    // changes bytes: it must not call the board (every reader and writer of every record would
    // wait on that call) nor another record helper (it would wait for ever on this lock). Nothing
    // is written (and edit not called) when the read fails. On return rec (when given) holds the
    // record as written, or as the board still holds it when the write was refused.
    template <typename Edit>
    static BoardRecordResult ReadModifyWrite(Edit&& edit, Record* rec = nullptr)
    {
        std::lock_guard<std::mutex> lock(BoardRecordLock());
        Record data{};
        if (!Calls::Get(data))
            return BoardRecordResult::ReadFailed;
        const Record asRead = data;
        std::forward<Edit>(edit)(data);
        const bool written = Calls::Set(data);
        if (rec)
            *rec = written ? data : asRead;
        return written ? BoardRecordResult::Ok : BoardRecordResult::WriteFailed;
    }
};

struct BoardDataCalls {
    using Record = _BOARD_DATA;
    static bool Get(Record& rec) { return GetBoardData(0, &rec, int(sizeof rec)) != 0; }
    static bool Set(Record& rec) { return SetBoardData(0, &rec, int(sizeof rec)) != 0; }
};

struct UVStatusCalls {
    using Record = unsigned;
    static bool Get(Record& word) { return GetUVStatus(&word) != 0; }
    static bool Set(Record& word) { return SetUVStatus(word) != 0; }
};

struct UserSetCalls {
    using Record = _USER_SET_INFO;
    static bool Get(Record& rec) { return GetUserSetInfo(&rec) != 0; }
    static bool Set(Record& rec) { return SetUserSetInfo(&rec) != 0; }
};

using BoardDataRecord = BoardRecord<BoardDataCalls>;
using UVStatusRecord = BoardRecord<UVStatusCalls>;
using UserSetRecord = BoardRecord<UserSetCalls>;
