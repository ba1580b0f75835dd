// Linked into every test program: the headless drivers and the build's
// folders, so a test runs the same from ctest or by hand. Values already in
// the environment win.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MIR_BIN_DIR", MIR_TEST_BIN_DIR, 0);
        setenv("MIR_SOURCE_DIR", MIR_TEST_SOURCE_DIR, 0);
    }
};

const TestEnvironment environment;

}  // namespace
