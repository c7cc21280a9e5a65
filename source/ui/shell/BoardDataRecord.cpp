/*
 * Reads and rewrites the board's record under one process-wide mutex, so no read-edit-write
 * interleaves with another; a zero return from GetBoardData or SetBoardData counts as a refusal.
 */
#include "BoardDataRecord.h"

#include <JobPrint.h>

#include <mutex>

namespace {

std::mutex& boardDataMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

bool ReadBoardData(_BOARD_DATA& rec)
{
    std::lock_guard<std::mutex> lock(boardDataMutex());
    // Reading into a local first keeps rec untouched when the board refuses.
    _BOARD_DATA read{};
    if (GetBoardData(0, &read, int(sizeof read)) == 0)
        return false;
    rec = read;
    return true;
}

BoardDataResult ModifyBoardData(const std::function<void(_BOARD_DATA&)>& edit, _BOARD_DATA* rec)
{
    std::lock_guard<std::mutex> lock(boardDataMutex());
    _BOARD_DATA data{};
    if (GetBoardData(0, &data, int(sizeof data)) == 0)
        return BoardDataResult::ReadFailed;
    // Kept so that a refused write hands back the board's unchanged record rather than the edit.
    const _BOARD_DATA asRead = data;
    if (edit)
        edit(data);
    if (SetBoardData(0, &data, int(sizeof data)) == 0) {
        if (rec)
            *rec = asRead;
        return BoardDataResult::WriteFailed;
    }
    if (rec)
        *rec = data;
    return BoardDataResult::Ok;
}
