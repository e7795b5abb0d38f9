#include "cparamremotetest.h"

int CParamRemoteTest::startRemoteTest(int, const Json::Value &) { return 0; }
