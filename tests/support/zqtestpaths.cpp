#include "zqtesthome.h"

const char *zqTestSourceDir() { return ZQ_TEST_SOURCE_DIR; }
const char *zqTestProgramDir() { return ZQ_TEST_PROGRAM_DIR; }
