#pragma once
// Splits rows 0 … count − 1 into bands and works on them on the machine's
// cores at once. Each band is a contiguous run of rows; the bands and the
// rows in them are worked on independently, so a task's result must not
// depend on which thread takes which band.
#include <functional>

// Calls work(begin, end) for bands that together cover every row once and
// returns when all are done. An exception thrown by a band is rethrown here,
// once every band has stopped. minRowsPerBand keeps small jobs on one thread.
// The bands run on workers kept from call to call; a call made from inside a
// band, or while another thread's call has the workers, works through its
// bands on the calling thread alone.
void ForEachBand(int count, int minRowsPerBand, const std::function<void(int begin, int end)>& work);
