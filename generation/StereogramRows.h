#pragma once
// The generators as makers of rows: each kind makes any of the picture's rows
// from those rows' depths alone (and, for a texture, from every row's summary,
// seen before), so that a picture is made whole or band by band alike.
#include <memory>

#include "Data.h"
#include "ResultRows.h"

class StereogramRows {
public:
    virtual ~StereogramRows() = default;
    // Whether Make needs every row summarised first.
    virtual bool Summarizes() const { return false; }
    // Notes what rows begin … end − 1 of the module's depth grid pass on to
    // the rows below them.
    virtual void Summarize(int /*begin*/, int /*end*/) {}
    // Rows begin … end − 1 from the module's depth grid, which holds them,
    // into out, on the machine's cores. Once every row is summarised, calls
    // for different rows may run at once, on several threads.
    virtual void Make(int begin, int end, const ResultRows& out) = 0;
};

// The whole picture from the module's whole depth grid into its Stereogram;
// the random sequence then stands past the picture's draws.
void MakeWholeStereogram(TModule& module, StereogramRows& rows);

