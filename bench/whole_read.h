#pragma once
// Shared by the benchmarks that read records from bytes in memory.
#include "data/record/data_reader.h"

// The reader took every byte of its data and found nothing wrong. A read that stopped
// early (damaged, short, or leaving bytes unread) did only part of the work a run times.
inline bool ReadWhole(const cDataReader& in) { return !in.Damaged() && !in.Truncated() && in.AtEnd(); }
