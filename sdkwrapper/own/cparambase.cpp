#include "cparambase.h"

std::string CParamBase::getChParam(int) { return kNotServed; }
std::string CParamBase::getChParamEx(int) { return kNotServed; }
std::string CParamBase::getParamByData(const std::string &) { return kNotServed; }
std::string CParamBase::getParam(bool) { return kNotServed; }
std::string CParamBase::getTempParam() { return kNotServed; }
std::string CParamBase::getParamEx() { return kNotServed; }
int CParamBase::setParam(const std::string &) { return set_failed; }
int CParamBase::setChParam(int, const std::string &) { return set_failed; }
int CParamBase::setParamEx(const std::string &) { return set_failed; }
int CParamBase::setParamEx2(const std::string &) { return set_failed; }
