// Runs the real lumoautotest program on one suite against tvsim, with sleeps
// shortened by the FastSleep preload.
#pragma once

#include <string>
#include <vector>

#include "TvsimFixture.h"

namespace moresuites {

struct SuiteRun {
    int status = -1;
    std::string out;
    std::string err;

    bool outHas(const std::string& s) const { return out.find(s) != std::string::npos; }
    bool errHas(const std::string& s) const { return err.find(s) != std::string::npos; }
};

class SuiteProgramTest : public tvsimtest::TvsimTest {
protected:
    // lumoautotest `suite`, with `env` ("NAME=value") added to its environment.
    SuiteRun runSuite(const std::string& suite, const std::vector<std::string>& env = {});
};

// A notice line: "\33[1;33m[KEMT]" text "\33[m \n".
std::string notice(const std::string& text);

}  // namespace moresuites
