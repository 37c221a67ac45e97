// The programs the window tests run, each test once for each (their paths come from the test's build:
// velaro_runs_programs in tests/CMakeLists.txt).
#pragma once

#include "tests/support/window_fixture.h"

inline const Program Programs[] = {{"stereo", VELARO_STEREO_EXE}, {"mono", VELARO_MONO_EXE}};

// A window test of one program, run for each of Programs.
class ProgramWindowTest : public WindowFixture, public ::testing::WithParamInterface<Program> {
protected:
    const Program& TheProgram() const override { return GetParam(); }
};
