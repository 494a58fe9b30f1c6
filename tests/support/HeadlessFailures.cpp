// Every broken expectation of the headless widget set fails the running test.
// Built into each test program that drives the headless widget set, before
// any test runs.
#include <gtest/gtest.h>

#include "HeadlessWidgetSet.h"

namespace {
const bool kReported = [] {
    HeadlessWidgetSet::ReportBrokenExpectationsTo([](const std::string& what) { ADD_FAILURE() << what; });
    return true;
}();
}  // namespace
