#pragma once

// The board-data record has two writers (print settings and factory pages). Both change it through
// ModifyBoardData, which reads the board's current record, lets the caller change its own bytes and
// writes it back under one process-wide lock, so neither page writes back a stale copy of the other's
// bytes.

#include <JobPrintRecords.h>

#include <functional>

enum class BoardDataResult { Ok, ReadFailed, WriteFailed };

// Reads the board's record into rec under the same lock; false when the board refused.
bool ReadBoardData(_BOARD_DATA& rec);

// Read, edit, write. Nothing is written when the read fails. On return rec (when given) holds the
// record as edited (or as read, when the write failed).
BoardDataResult ModifyBoardData(const std::function<void(_BOARD_DATA&)>& edit, _BOARD_DATA* rec = nullptr);
