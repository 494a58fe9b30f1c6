#pragma once
// Local date and time as a day count since 1899-12-30 with the fraction of the
// day, to the millisecond.
using TDateTime = double;

TDateTime Now();
