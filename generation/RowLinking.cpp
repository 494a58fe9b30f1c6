/*
 * Works out the tabulated separations once, at construction.
 */
#include "RowLinking.h"

#include <algorithm>

#include "Data.h"

SeparationTable::SeparationTable(TModule& module) : module_(module), separations_(kTabulated) {
    for (int z = 0; z < kTabulated; ++z) separations_[z] = module.Separation(z);
    // Equal neighbours pass; a single fall makes Ordered refuse every range.
    ordered_ = std::is_sorted(separations_.begin(), separations_.end());
}

int SeparationTable::Untabulated(int z) const { return module_.Separation(z); }
